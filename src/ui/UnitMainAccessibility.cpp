// What assistive technology and the keyboard get of the main window: a description for every control,
// names for the window's own controls, and keys for the window's main actions.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include "ui/UnitMain.h"

namespace kw {

void TfrmMain::ApplyAccessibleNames() {
    // The status-bar hint of every control is what it does: that is its description.
    for (QWidget* control : findChildren<QWidget*>())
        if (!control->statusTip().isEmpty()) control->setAccessibleDescription(control->statusTip());
    // Controls without a label or a caption of their own take their hint.
    for (QWidget* control :
         std::initializer_list<QWidget*>{edtPassword, edtPassphrase, btnCopyPasswordToClipboard})
        control->setAccessibleName(control->statusTip());
}

void TfrmMain::CreateShortcuts() {
    // Enter generates on the password pages and the List page, as a dialog's default button would; a
    // focused button takes Enter for itself.
    auto generate = [this] {
        QWidget* focus = QApplication::focusWidget();
        if (auto* button = qobject_cast<QAbstractButton*>(focus);
            button && !qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button)) {
            button->click();
            return;
        }
        const int page = SelectedPage();
        QAbstractButton* target =
            page <= LastPasswordPage ? btnGenerate : pages_[static_cast<std::size_t>(page)]->GenerateButton();
        if (!target) return;
        // Leaving the box first runs its check, as a click on the button would.
        target->setFocus(Qt::ShortcutFocusReason);
        target->click();
    };
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, generate);

    // Ctrl+C copies the password (or the list) wherever no text box takes it for a selection of its own;
    // Ctrl+Shift+C copies it from anywhere.
    auto copy = [this] {
        const int page = SelectedPage();
        QAbstractButton* target = page <= LastPasswordPage
                                      ? btnCopyPasswordToClipboard
                                      : pages_[static_cast<std::size_t>(page)]->CopyButton();
        if (target) target->click();
    };
    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::Copy), QKeySequence(QStringLiteral("Ctrl+Shift+C"))})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, copy);
}

}  // namespace kw
