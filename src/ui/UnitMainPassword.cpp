// The password box that the password pages share: Generate, the password shown, Copy and the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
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
    ShowNothingToDraw(request->WhyNothingToDraw());
    ShowPassword(SelectedPage(), request->Generate(*generator_), request->Entropy());
}

// Empty classes, an empty pattern or an exclusion that takes every character make empty passwords; the
// status bar says why, as the command-line tool refuses with a reason.
void TfrmMain::ShowNothingToDraw(NothingToDraw reason) {
    if (const int textId = NothingToDrawText(reason); textId != 0) {
        nothingToDrawMessage_ = T(textId);
        // The position of the rules' error is a part of the message.
        if (reason == NothingToDraw::SiteRulesSyntax)
            nothingToDrawMessage_ =
                ToQ(FormatText(FromQ(nothingToDrawMessage_), {ToU16(pnlSite->SyntaxErrorPosition())}));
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

// Shows the phrase in its usual size, or a smaller one where six long words (kana take a whole em each)
// would need a third line. A phrase that fits no size scrolls with the wheel and the keyboard.
void TfrmMain::FitPassphrase(const QString& text) {
    const int margin = static_cast<int>(edtPassphrase->document()->documentMargin());
    // The box wraps a little before its edge (the cursor's width, rounding): measured with this less.
    constexpr int WrapSlack = 6;
    const int width = std::max(1, edtPassphrase->contentsRect().width() - 2 * margin - WrapSlack);
    const int height = edtPassphrase->contentsRect().height() - 2 * margin;
    // The lines a wrap at blanks (or anywhere, in a word wider than the box) gives.
    const auto lines = [&](const QFontMetrics& metrics) {
        int count = 1;
        int used = 0;
        for (const QString& word : text.split(QLatin1Char(' '))) {
            const int advance = metrics.horizontalAdvance(word);
            const int needed =
                used == 0 ? advance : used + metrics.horizontalAdvance(QLatin1Char(' ')) + advance;
            if (needed <= width) {
                used = needed;
            } else {
                count += (used == 0 ? 0 : 1) + advance / width;
                used = advance % width;
            }
        }
        return count;
    };
    int size = PhraseFontSize;
    for (; size > MinPhraseFontSize; --size) {
        const QFontMetrics metrics(CourierFont(size, true));
        // Kana and Chinese characters come from a fallback font whose lines may be taller.
        const int lineHeight = std::max(metrics.lineSpacing(), metrics.boundingRect(text).height() + 1);
        if (lines(metrics) * lineHeight <= height) break;
    }
    // The size first: a third line laid out on the way would only be undone.
    if (edtPassphrase->font().pixelSize() != size) edtPassphrase->setFont(CourierFont(size, true));
    edtPassphrase->setPlainText(text);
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
