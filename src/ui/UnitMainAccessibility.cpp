// What assistive technology and the keyboard get of the main window: a name of its own for every control,
// in the interface language, and keys for the window's main actions.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>

#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "ui/LinesView.h"
#include "ui/PageList.h"
#include "ui/QtText.h"
#include "ui/UnitMain.h"

namespace kw {

namespace {

// A label's caption as a name: without its colon (ASCII, full-width, or French-spaced).
QString NameFromLabel(const QLabel* label) {
    QString text = label->text();
    while (!text.isEmpty() &&
           (text.back() == QLatin1Char(':') || text.back() == QChar(0xFF1A) || text.back().isSpace()))
        text.chop(1);
    return text;
}

void NameByLabel(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    control->setAccessibleName(NameFromLabel(label));
}

}  // namespace

void TfrmMain::ApplyAccessibleNames() {
    // The status-bar hint of every control is what it does: that is its description.
    for (QWidget* control : findChildren<QWidget*>())
        if (!control->statusTip().isEmpty()) control->setAccessibleDescription(control->statusTip());

    // Boxes are announced by their labels, so that a reader says what a box is and reads its value apart.
    NameByLabel(lblSimplePasswordLength, cbxSimplePasswordLength);
    NameByLabel(lblPronounPasswordLength, cbxPronounPasswordLength);
    NameByLabel(lblPatternProfile, cbxPatternProfile);
    NameByLabel(lblPattern, edtPattern);
    NameByLabel(lblPswListProfile, cbxPswListProfile);
    NameByLabel(lblPswListCount, edtPswListCount);
    NameByLabel(lblLanguage, cbxLanguages);
    NameByLabel(lblPassphraseWords, cbxPassphraseWords);
    NameByLabel(lblPassphraseSeparator, edtPassphraseSeparator);
    NameByLabel(lblClearClipboardDelay, edtClearClipboardDelay);

    // Controls without a label or a caption of their own take their hint.
    for (QWidget* control : std::initializer_list<QWidget*>{
             edtExcludeSymbolsSimple, btnSimpleDefaultExclusive, btnSaveProfile, btnDeleteProfile,
             btnPatternHelp, edtExcludeSymbolsPattern, btnPatternDefaultExclusive, edtPassword,
             btnCopyPasswordToClipboard, memPasswordsList, btnSavePasswordsList, btnCopyPasswordsList,
             btnAboutTranslator})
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
        QPushButton* target = page <= LastPasswordPage ? btnGenerate
                              : page == PageList       ? btnGenerateList
                                                       : nullptr;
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
        if (page <= LastPasswordPage)
            btnCopyPasswordToClipboard->click();
        else if (page == PageList)
            btnCopyPasswordsList->click();
    };
    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::Copy), QKeySequence(QStringLiteral("Ctrl+Shift+C"))})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, copy);
}

}  // namespace kw
