// The password box that the password pages share: Generate, the password shown, Copy and the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "support/MessageIds.h"
#include "support/StringHelpers.h"
#include "ui/ClipboardHistory.h"
#include "ui/Fonts.h"
#include "ui/QtText.h"
#include "ui/SettingsPage.h"
#include "ui/SitePage.h"
#include "ui/UnitMain.h"

namespace kw {

namespace {

// The text id that says why nothing can be drawn, or 0.
int NothingToDrawText(NothingToDraw reason) {
    switch (reason) {
        case NothingToDraw::NoClass:
            return TextId::NoClassChecked;
        case NothingToDraw::EveryCharacterExcluded:
            return TextId::EveryCharacterExcluded;
        case NothingToDraw::PatternEmpty:
            return TextId::PatternEmpty;
        case NothingToDraw::PatternDropsOut:
            return TextId::PatternDropsOut;
        case NothingToDraw::SiteUnknownHost:
            return TextId::SiteUnknownHost;
        case NothingToDraw::SiteRulesSyntax:
            return TextId::SiteRulesSyntax;
        case NothingToDraw::SiteNoCharacter:
        case NothingToDraw::SiteRequirementEmptied:
        case NothingToDraw::SiteUnsatisfiable:
        case NothingToDraw::SiteLengthOutOfRange:
            return TextId::SiteUnsatisfiable;
        case NothingToDraw::SiteTooComplex:
            return TextId::SiteTooComplex;
        case NothingToDraw::None:
            break;
    }
    return 0;
}

}  // namespace

void TfrmMain::btnGenerateClick() {
    if (!generator_) return;  // only when creating it failed and the window is closing
    PasswordPage* page = MethodPage(SelectedPage());
    if (!page) return;
    // Leaving a box checks it; this only matters when the click came without a focus change.
    page->CheckFields();
    const std::optional<MethodRequest> request = page->Request();
    if (!request) return;
    ShowNothingToDraw(request->Verdict());
    ShowPassword(SelectedPage(), request->Generate(*generator_), request->Entropy());
}

// Empty classes, an empty pattern or an exclusion that takes every character make empty passwords; the
// status bar says why, as the command-line tool refuses with a reason.
void TfrmMain::ShowNothingToDraw(const RequestVerdict& verdict) {
    if (const int textId = NothingToDrawText(verdict.reason); textId != 0) {
        nothingToDrawMessage_ = T(textId);
        // The position of the rules' error is a part of the message.
        if (verdict.syntaxError)
            nothingToDrawMessage_ =
                ToQ(FormatText(FromQ(nothingToDrawMessage_), {ToU16(verdict.syntaxError->position)}));
        StatusBar->showMessage(nothingToDrawMessage_);
    } else if (!nothingToDrawMessage_.isEmpty()) {
        // A reason that no longer holds goes; a hint shown since stays.
        if (StatusBar->currentMessage() == nothingToDrawMessage_) StatusBar->clearMessage();
        nothingToDrawMessage_.clear();
    }
}

void TfrmMain::ShowPassword(int page, const std::u16string& password, std::optional<EntropyResult> entropy) {
    Check(page >= 0 && page <= LastPasswordPage, "UnitMain", 427);
    MadePassword& made = made_[static_cast<std::size_t>(page)];
    made.text = ToQ(password);
    made.entropy = password.empty() ? std::nullopt : entropy;
    // Another password page keeps its own password in the box; a list run empties the hidden box.
    const int shown = SelectedPage();
    if (shown == page || shown > LastPasswordPage) ShowMadePassword(page);
}

// A password longer than the box shows its start; the whole of it is in the pop-up hint.
void TfrmMain::ShowMadePassword(int page) {
    edtPassword->setText(made_[static_cast<std::size_t>(page)].text);
    edtPassword->setCursorPosition(0);
    FitPassphrase(edtPassword->text());
    UpdateEntropy();
}

void TfrmMain::ShowStatus(const QString& text) {
    StatusBar->showMessage(text);
}

// Shows the phrase in its usual size, or the largest smaller one at which the box's own layout keeps it
// to its two lines: kana break anywhere and come from a fallback font, which font metrics alone do not
// foresee. A phrase that fits no size scrolls with the wheel and the keyboard.
void TfrmMain::FitPassphrase(const QString& text) {
    QTextDocument* document = edtPassphrase->document();
    const qreal room = edtPassphrase->viewport()->contentsRect().height() - 2 * document->documentMargin();
    for (int size = PhraseFontSize;; --size) {
        if (edtPassphrase->font().pixelSize() != size) edtPassphrase->setFont(CourierFont(size, true));
        if (edtPassphrase->toPlainText() != text) edtPassphrase->setPlainText(text);
        if (size == MinPhraseFontSize) break;
        if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout()))
            layout->ensureBlockLayout(document->firstBlock());
        const QTextLayout* lines = document->firstBlock().layout();
        if (lines == nullptr) break;
        qreal height = 0;
        for (int i = 0; i < lines->lineCount(); ++i) height += lines->lineAt(i).height();
        // The box's own verdict too: its scroll range counts a line it cannot show whole.
        if (lines->lineCount() <= 2 && height <= room && edtPassphrase->verticalScrollBar()->maximum() == 0)
            break;
    }
}

void TfrmMain::btnCopyPasswordToClipboardClick() {
    CopySecret(edtPassword->text());
}

QByteArray TfrmMain::ClipboardDigest(const QString& text) {
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

void TfrmMain::CopySecret(const QString& text) {
    auto* mime = new QMimeData;
    mime->setText(text);
    MarkSecretCopy(*mime, pnlSettings->KeepOutOfClipboardHistory());
    QGuiApplication::clipboard()->setMimeData(mime);
    // Only a digest is kept, to recognise our own text on exit without holding a copy of it.
    copiedDigest_ = ClipboardDigest(text);
    // A new copy starts the wait afresh.
    if (pnlSettings->ClearClipboardAfterCopy())
        clipboardTimer_->start(std::chrono::seconds(settings_->GetClearClipboardDelay()));
}

void TfrmMain::ClearOwnClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // What another program put there after us stays. Where the platform tells who owns the clipboard
    // (X11), a text copied from one of our boxes with the keyboard goes too.
    bool ours = clipboard->ownsClipboard();
    if (!ours && !copiedDigest_.isEmpty()) {
        const QMimeData* mime = clipboard->mimeData();
        ours = mime && mime->hasText() && ClipboardDigest(mime->text()) == copiedDigest_;
    }
    if (ours) clipboard->clear();
    copiedDigest_.clear();
}

}  // namespace kw
