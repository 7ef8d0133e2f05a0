// Interface texts: the language box of the Settings page and the binding of every caption and hint.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolButton>

#include "support/Error.h"
#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/StringHelpers.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/LinesView.h"
#include "ui/PageList.h"
#include "ui/QtText.h"
#include "ui/QtTranslations.h"
#include "ui/UnitBrowser.h"
#include "ui/UnitMain.h"

namespace kw {

namespace {

// The language box keeps each row's language id; the entry is looked up in the language list.
const LangInfo* EntryAt(const QComboBox* box, int row) {
    const QVariant id = box->itemData(row);
    if (!id.isValid()) return nullptr;
    for (const auto& entry : language.languages())
        if (entry->langId == id.toInt()) return entry.get();
    return nullptr;
}

QString Translate(int id, const QString& present) {
    return ToQ(language.GetString(id, FromQ(present)));
}

void SetLabel(QLabel* label, const QString& text) {
    label->setText(text);
    if (label->property("autoSize").toBool()) label->adjustSize();
}
// A caption too wide for its button is broken at the blank nearest its middle; the button is tall enough
// for two lines.
void WrapToButton(QPushButton* button) {
    QString text = button->text();
    const int room = button->width() - button->iconSize().width() - 16;
    if (button->fontMetrics().horizontalAdvance(text) <= room) return;
    const qsizetype middle = text.size() / 2;
    qsizetype best = -1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char(' ') && (best < 0 || qAbs(i - middle) < qAbs(best - middle))) best = i;
    if (best < 0) return;
    text[best] = QLatin1Char('\n');
    button->setText(text);
}

const QRegularExpression& AnchorPattern() {
    static const QRegularExpression pattern(QStringLiteral("^(.*<a [^>]*>)(.*)(</a>.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

// The width of the text a link label shows for an anchor, in the label's font.
int AnchorTextWidth(const QLabel* label, const QString& anchor) {
    const QRegularExpressionMatch match = AnchorPattern().match(anchor);
    return label->fontMetrics().horizontalAdvance(match.hasMatch() ? match.captured(2) : anchor);
}

// A link label shows its anchor's text, shortened with an ellipsis where it would run past `right`.
void SetLink(QLabel* label, const QString& anchor, int right) {
    const QRegularExpressionMatch match = AnchorPattern().match(anchor);
    if (!match.hasMatch()) {
        SetLabel(label, anchor);
        return;
    }
    const QString shown =
        label->fontMetrics().elidedText(match.captured(2), Qt::ElideRight, right - label->x());
    SetLabel(label, match.captured(1) + shown.toHtmlEscaped() + match.captured(3));
}
}  // namespace

std::u16string OwnFileVersion() {
    // Reading it searches the executable; every language switch asks twice.
    static std::pair<std::u16string, std::u16string> cached;  // executable, its version
    const auto path = ExecutablePath();
    if (path.empty() || path != cached.first) {
        const VersionInfo version(path);
        cached = {path, !version.IsValid() || version.TranslationCount() == 0
                            ? std::u16string()
                            : version.GetValue(version.GetTranslation(0), u"FileVersion")};
    }
    return cached.second;
}

void TfrmMain::ApplyLanguageSetting() {
    const int wanted = settings_->GetLanguage();
    cbxLanguages->setCurrentIndex(-1);
    int fallback = -1;
    for (int row = 0; row < cbxLanguages->count(); ++row) {
        const LangInfo* entry = EntryAt(cbxLanguages, row);
        Check(entry != nullptr, "Settings", 314);
        if (entry->langId == wanted) {
            cbxLanguages->setCurrentIndex(row);
            break;
        }
        if (fallback < 0 && entry->langId == 1033) fallback = row;
    }
    if (cbxLanguages->currentIndex() < 0 && fallback >= 0) cbxLanguages->setCurrentIndex(fallback);
    cbxLanguagesSelect();
}

void TfrmMain::cbxLanguagesSelect() {
    const int row = cbxLanguages->currentIndex();
    Check(row >= 0, "UnitMain", 1020);
    const LangInfo* entry = EntryAt(cbxLanguages, row);
    Check(entry != nullptr, "UnitMain", 1021);
    language.SelectLanguage(entry->langId);
    btnAboutTranslator->setEnabled(!entry->author.empty());
    settings_->SetLanguage(entry->langId);
    UseQtTranslations(entry->langId);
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

void TfrmMain::btnAboutTranslatorClick() {
    const int row = cbxLanguages->currentIndex();
    Check(row >= 0, "UnitMain", 1034);
    const LangInfo* entry = EntryAt(cbxLanguages, row);
    Check(entry != nullptr, "UnitMain", 1035);
    Check(!entry->author.empty(), "UnitMain", 1036);
    dialogs_->Information(this, ToQ(entry->author), ToQ(language.GetString(TextId::AboutTranslator)));
}

// A link with its picture, centred in its row of the credits box; shortened with an ellipsis only when
// it is wider than the row.
void TfrmMain::PlaceLink(QLabel* picture, QLabel* label, const QString& anchor) {
    constexpr int Picture = 18;  // the 16-pixel picture and the space after it
    constexpr int Slack = 2;     // link text is drawn a pixel or two wider than measured
    const int row = gbxProgrammAuthorInfo->width();
    const int width = std::min(Picture + AnchorTextWidth(label, anchor) + Slack, row - 10);
    const int left = (row - width) / 2;
    picture->move(left, picture->y());
    label->move(left + Picture, picture->y());
    SetLink(label, anchor, row - 5);
}

// The version is drawn over the banner, right of its subtitle. A translation whose text does not fit
// there in bold (Japanese) is drawn in the regular weight, and smaller if it must, so that it keeps clear
// of the subtitle.
void TfrmMain::FitVersionLabel() {
    constexpr int SubtitleRight = 160;  // the banner's subtitle ends here, in page coordinates
    constexpr int Gap = 6;
    const int room = lblAppVersion->geometry().right() + 1 - SubtitleRight - Gap;
    const QString text = lblAppVersion->text();
    QFont font = TahomaFont(11, true);
    if (QFontMetrics(font).horizontalAdvance(text) > room) font.setBold(false);
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    lblAppVersion->setFont(font);
}

std::vector<TextBinding> TfrmMain::TextBindings() const {
    using B = TextBinding;
    return {
        {lvPages, B::ListRow, TextId::SimplePage, PageSimple},
        {pnlSimpleDescr, B::Text, TextId::SimpleDescription},
        {chkUseLowCase, B::Text, TextId::UseLowerCase},
        {chkUseLowCase, B::StatusTip, TextId::UseLowerCaseHint},
        {chkUseUpCase, B::Text, TextId::UseUpperCase},
        {chkUseUpCase, B::StatusTip, TextId::UseUpperCaseHint},
        {chkUseDigits, B::Text, TextId::UseDigits},
        {chkUseDigits, B::StatusTip, TextId::UseDigitsHint},
        {chkUseSpecial, B::Text, TextId::UseSpecial},
        {chkUseSpecial, B::StatusTip, TextId::UseSpecialHint},
        {chkExcludeSymbolsSimple, B::Text, TextId::ExcludeCharacters},
        {chkExcludeSymbolsSimple, B::StatusTip, TextId::ExcludeCharactersHint},
        {edtExcludeSymbolsSimple, B::StatusTip, TextId::ExcludedCharactersHint},
        {btnSimpleDefaultExclusive, B::StatusTip, TextId::ResetExcludedHint},

        {lvPages, B::ListRow, TextId::PatternPage, PagePattern},
        {pnlPatternDescr, B::Text, TextId::PatternDescription},
        {lblPatternProfile, B::Text, TextId::PatternProfile},
        {cbxPatternProfile, B::StatusTip, TextId::PatternProfileHint},
        {btnSaveProfile, B::StatusTip, TextId::SaveProfileHint},
        {btnDeleteProfile, B::StatusTip, TextId::DeleteProfileHint},
        {lblPattern, B::Text, TextId::Pattern},
        {edtPattern, B::StatusTip, TextId::PatternHint},
        {btnPatternHelp, B::StatusTip, TextId::PatternHelpHint},
        {chkShuffle, B::Text, TextId::Shuffle},
        {chkShuffle, B::StatusTip, TextId::ShuffleHint},
        {chkExcludeSymbolsPattern, B::Text, TextId::ExcludeCharacters},
        {chkExcludeSymbolsPattern, B::StatusTip, TextId::ExcludeCharactersHint},
        {edtExcludeSymbolsPattern, B::StatusTip, TextId::ExcludedCharactersHint},
        {btnPatternDefaultExclusive, B::StatusTip, TextId::ResetExcludedHint},

        {lvPages, B::ListRow, TextId::PronounceablePage, PagePronounceable},
        {pnlPronounceableDescr, B::Text, TextId::PronounceableDescription},
        {radLowerCase, B::Text, TextId::LowerCase},
        {radLowerCase, B::StatusTip, TextId::LowerCaseHint},
        {radUpperCase, B::Text, TextId::UpperCase},
        {radUpperCase, B::StatusTip, TextId::UpperCaseHint},
        {radMixedCase, B::Text, TextId::MixedCase},
        {radMixedCase, B::StatusTip, TextId::MixedCaseHint},
        {chkUseSubstitution, B::Text, TextId::UseSubstitution},
        {chkUseSubstitution, B::StatusTip, TextId::UseSubstitutionHint},
        {radSubstitutionSingle, B::Text, TextId::SubstitutionSingle},
        {radSubstitutionSingle, B::StatusTip, TextId::SubstitutionSingleHint},
        {radSubstitutionMulti, B::Text, TextId::SubstitutionMulti},
        {radSubstitutionMulti, B::StatusTip, TextId::SubstitutionMultiHint},

        {lvPages, B::ListRow, TextId::PassphrasePage, PagePassphrase},
        {pnlPassphraseDescr, B::Text, TextId::PassphraseDescription},
        {lblPassphraseWords, B::Text, TextId::PassphraseWords},
        {cbxPassphraseWords, B::StatusTip, TextId::PassphraseWordsHint},
        {lblPassphraseSeparator, B::Text, TextId::PassphraseSeparator},
        {edtPassphraseSeparator, B::StatusTip, TextId::PassphraseSeparatorHint},
        {edtPassphraseSeparator, B::Placeholder, TextId::PassphraseNoSeparator},
        {radPassphraseLower, B::Text, TextId::PassphraseLower},
        {radPassphraseLower, B::StatusTip, TextId::PassphraseLowerHint},
        {radPassphraseTitle, B::Text, TextId::PassphraseTitle},
        {radPassphraseTitle, B::StatusTip, TextId::PassphraseTitleHint},
        {radPassphraseUpper, B::Text, TextId::PassphraseUpper},
        {radPassphraseUpper, B::StatusTip, TextId::PassphraseUpperHint},
        {chkPassphraseDigit, B::Text, TextId::PassphraseDigit},
        {chkPassphraseDigit, B::StatusTip, TextId::PassphraseDigitHint},

        {lvPages, B::ListRow, TextId::ListPage, PageList},
        {pnlListDescr, B::Text, TextId::ListDescription},
        {lblPswListProfile, B::Text, TextId::ListProfile},
        {cbxPswListProfile, B::StatusTip, TextId::ListProfileHint},
        {lblPswListCount, B::Text, TextId::ListCount},
        {edtPswListCount, B::StatusTip, TextId::ListCountHint},
        {gbxPasswords, B::Title, TextId::Passwords},
        {memPasswordsList, B::StatusTip, TextId::PasswordsListHint},
        {btnGenerateList, B::Text, TextId::Generate},
        {btnGenerateList, B::StatusTip, TextId::GenerateListHint},
        {btnSavePasswordsList, B::StatusTip, TextId::SaveListHint},
        {btnCopyPasswordsList, B::StatusTip, TextId::CopyListHint},

        {lvPages, B::ListRow, TextId::SettingsPage, PageSettings},
        {pnlSettingsDescr, B::Text, TextId::SettingsDescription},
        {gbxView, B::Title, TextId::View},
        {lblLanguage, B::Text, TextId::Language},
        {cbxLanguages, B::StatusTip, TextId::LanguageHint},
        {btnAboutTranslator, B::StatusTip, TextId::AboutTranslatorHint},
        {chkStayOnTop, B::Text, TextId::StayOnTop},
        {chkStayOnTop, B::StatusTip, TextId::StayOnTopHint},
        {gbxSecurity, B::Title, TextId::Security},
        {chkClearClipboardOnExit, B::Text, TextId::ClearClipboardOnExit},
        {chkClearClipboardOnExit, B::StatusTip, TextId::ClearClipboardOnExitHint},
        {chkClearClipboardAfterCopy, B::Text, TextId::ClearClipboardAfterCopy},
        {chkClearClipboardAfterCopy, B::StatusTip, TextId::ClearClipboardAfterCopyHint},
        {lblClearClipboardDelay, B::Text, TextId::ClearClipboardDelay},
        {edtClearClipboardDelay, B::StatusTip, TextId::ClearClipboardDelayHint},

        {lvPages, B::ListRow, TextId::AboutPage, PageAbout},
        {btnDonate, B::Text, TextId::Donate},
        {btnDonate, B::StatusTip, TextId::DonateHint},

        {gbxSimpleParam, B::Title, TextId::Parameters},
        {gbxPatternParam, B::Title, TextId::Parameters},
        {gbxPronounParam, B::Title, TextId::Parameters},
        {gbxPassphraseParam, B::Title, TextId::Parameters},
        {gbxListParam, B::Title, TextId::Parameters},
        {lblSimplePasswordLength, B::Text, TextId::PasswordLength},
        {cbxSimplePasswordLength, B::StatusTip, TextId::PasswordLengthHint},
        {lblPronounPasswordLength, B::Text, TextId::PasswordLength},
        {cbxPronounPasswordLength, B::StatusTip, TextId::PasswordLengthHint},
        {gbxPassword, B::Title, TextId::Password},
        {btnGenerate, B::Text, TextId::Generate},
        {btnGenerate, B::StatusTip, TextId::GenerateHint},
        {btnCopyPasswordToClipboard, B::StatusTip, TextId::CopyPasswordHint},
        {edtPassword, B::StatusTip, TextId::PasswordHint},
        {lblEntropy, B::StatusTip, TextId::EntropyHint},
        {lvPages, B::AccessibleName, TextId::Pages},
    };
}

std::optional<QString> BoundText(const TextBinding& binding) {
    QWidget* const control = binding.control;
    switch (binding.property) {
        case TextBinding::Text:
            if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
            return std::nullopt;
        case TextBinding::Title:
            if (auto* box = qobject_cast<QGroupBox*>(control)) return box->title();
            return std::nullopt;
        case TextBinding::StatusTip:
            return control->statusTip();
        case TextBinding::AccessibleName:
            return control->accessibleName();
        case TextBinding::Placeholder:
            if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->placeholderText();
            return std::nullopt;
        case TextBinding::ListRow:
            if (auto* list = qobject_cast<QListWidget*>(control); list && list->item(binding.row))
                return list->item(binding.row)->text();
            return std::nullopt;
    }
    return std::nullopt;
}

namespace {

void SetBoundText(const TextBinding& binding, const QString& text) {
    QWidget* const control = binding.control;
    switch (binding.property) {
        case TextBinding::Text:
            if (auto* label = qobject_cast<QLabel*>(control))
                SetLabel(label, text);
            else if (auto* button = qobject_cast<QAbstractButton*>(control))
                button->setText(text);
            break;
        case TextBinding::Title:
            if (auto* box = qobject_cast<QGroupBox*>(control)) box->setTitle(text);
            break;
        case TextBinding::StatusTip:
            control->setStatusTip(text);
            break;
        case TextBinding::AccessibleName:
            control->setAccessibleName(text);
            break;
        case TextBinding::Placeholder:
            if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setPlaceholderText(text);
            break;
        case TextBinding::ListRow:
            if (auto* list = qobject_cast<QListWidget*>(control); list && list->item(binding.row))
                list->item(binding.row)->setText(text);
            break;
    }
}

}  // namespace

void TfrmMain::ApplyLanguage() {
    // A text the language lacks keeps what the control shows (the design-time English at first).
    for (const TextBinding& binding : TextBindings())
        if (const std::optional<QString> present = BoundText(binding))
            SetBoundText(binding, Translate(binding.id, *present));

    // What depends on the new texts' sizes.
    PlaceLengthBox(lblPassphraseWords, cbxPassphraseWords);
    PlaceLengthBox(lblPassphraseSeparator, edtPassphraseSeparator);
    PlaceLengthBox(lblClearClipboardDelay, edtClearClipboardDelay);
    PlaceLengthBox(lblSimplePasswordLength, cbxSimplePasswordLength);
    PlaceLengthBox(lblPronounPasswordLength, cbxPronounPasswordLength);
    WrapToButton(btnDonate);

    memPasswordsList->SetMenuTexts(T(TextId::Copy), T(TextId::SelectAll));
    ApplyListMethodNames();
    aboutStale_ = true;
    if (SelectedPage() == PageAbout) LayOutAboutPage();
    ApplyAccessibleNames();
    UpdateEntropy();
}

// The method names follow the language (the page list's, translated above); the chosen method stays chosen.
void TfrmMain::ApplyListMethodNames() {
    const int selected = cbxPswListProfile->currentIndex();
    const int ids[LastPasswordPage + 1] = {TextId::SimplePage, TextId::PatternPage, TextId::PronounceablePage,
                                           TextId::PassphrasePage};
    for (int row = 0; row <= LastPasswordPage && row < cbxPswListProfile->count(); ++row) {
        const QString present = cbxPswListProfile->itemText(row).isEmpty() ? lvPages->item(row)->text()
                                                                           : cbxPswListProfile->itemText(row);
        cbxPswListProfile->setItemText(row, Translate(ids[row], present));
    }
    cbxPswListProfile->setCurrentIndex(selected);
}

// Rebuilt after every switch, when the page is next shown; these texts give no defaults.
void TfrmMain::ApplyAboutTexts() {
    lblAppVersion->setText(ToQ(Text(TextId::Version) + u" " + OwnFileVersion()));
    FitVersionLabel();
    lblCopyright->setText(
        ToQ(BuiltInString(BuiltInId::Copyright) + u" " + BuiltInString(BuiltInId::ProgramName)));
    PlaceLink(imgAuthorUrl, lblAuthorUrl, ToQ(BuiltInString(BuiltInId::HomeLink)));
    PlaceLink(imgAuthorEmail, lblAuthorEmail, ToQ(BuiltInString(BuiltInId::EmailLink)));
    PlaceLink(imgIconsAuthorUrl, lblIconsAuthorUrl, ToQ(BuiltInString(BuiltInId::IconsLink)));
    lblIconsAuthor->setText(ToQ(FormatText(Text(TextId::IconsBy), {BuiltInString(BuiltInId::IconsAuthor)})));
    // The passphrase words' licence asks for this credit wherever the program is shown.
    lblLicenseInfo->setText(ToQ(Text(TextId::License) + u"\n\n" + Text(TextId::PassphraseWordListCredit)));
    // Link labels show an address; their names say where they lead.
    for (QLabel* link : {lblAuthorUrl, lblAuthorEmail, lblIconsAuthorUrl})
        link->setAccessibleName(link->text().remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
}

void TfrmMain::LayOutAboutPage() {
    if (!aboutStale_) return;
    aboutStale_ = false;
    ApplyAboutTexts();
}

}  // namespace kw
