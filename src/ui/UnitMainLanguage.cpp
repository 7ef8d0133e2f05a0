// Interface texts of the window: the page list, the password box and the status bar; each page sets its own.
#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

#include "support/MessageIds.h"
#include "ui/PageList.h"
#include "ui/UnitBrowser.h"
#include "ui/UnitMain.h"

namespace kw {

std::vector<TextBinding> TfrmMain::WindowBindings() const {
    using B = TextBinding;
    std::vector<TextBinding> bindings;
    bindings.reserve(PageCount + 8);
    for (int row = 0; row < PageCount; ++row)
        bindings.push_back({lvPages, B::ListRow, pages_[static_cast<std::size_t>(row)]->NameId(), row});
    bindings.insert(bindings.end(), {
                                        {gbxPassword, B::Title, TextId::Password},
                                        {btnGenerate, B::Caption, TextId::Generate},
                                        {btnGenerate, B::StatusTip, TextId::GenerateHint},
                                        {btnCopyPasswordToClipboard, B::StatusTip, TextId::CopyPasswordHint},
                                        {edtPassword, B::StatusTip, TextId::PasswordHint},
                                        {edtPassphrase, B::StatusTip, TextId::PasswordHint},
                                        {lblEntropy, B::StatusTip, TextId::EntropyShownHint},
                                        {lvPages, B::AccessibleName, TextId::Pages},
                                    });
    return bindings;
}

std::vector<TextBinding> TfrmMain::TextBindings() const {
    std::vector<TextBinding> bindings = WindowBindings();
    for (const WindowPage* page : pages_)
        bindings.insert(bindings.end(), page->Bindings().begin(), page->Bindings().end());
    return bindings;
}

void TfrmMain::ApplyLanguage() {
    for (const TextBinding& binding : WindowBindings()) ApplyBinding(binding);
    for (WindowPage* page : pages_) page->ApplyTexts();
    ApplyAccessibleNames();
    UpdateEntropy();
}

void TfrmMain::LanguageChanged() {
    ApplyLanguage();
    RetranslateHelpWindow();
    RefreshStatusHint();
}

// The status bar shows the hint of the control under the pointer; after a language switch that hint is
// the new language's at once, not only when the pointer next moves.
void TfrmMain::RefreshStatusHint() {
    if (StatusBar->currentMessage().isEmpty()) return;
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    while (under && under != this && under->statusTip().isEmpty()) under = under->parentWidget();
    if (!under || !isAncestorOf(under)) {
        StatusBar->clearMessage();
        return;
    }
    StatusBar->showMessage(under->statusTip());
}

}  // namespace kw
