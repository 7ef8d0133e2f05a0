// Interface texts: the language box of the Settings page and the binding of every caption and hint.
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolButton>

#include "support/Error.h"
#include "support/Text.h"
#include "support/TextIds.h"
#include "support/Texts.h"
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
void Caption(QLabel* label, int id) {
    SetLabel(label, Translate(id, label->text()));
}
void Caption(QAbstractButton* button, int id) {
    button->setText(Translate(id, button->text()));
}
void Caption(QGroupBox* box, int id) {
    box->setTitle(Translate(id, box->title()));
}
void Hint(QWidget* control, int id) {
    control->setStatusTip(Translate(id, control->statusTip()));
}
template <class Control>
void CaptionHint(Control* control, int caption, int hint) {
    Caption(control, caption);
    Hint(control, hint);
}

}  // namespace

std::u16string OwnFileVersion() {
    const VersionInfo version(ExecutablePath());
    if (!version.IsValid() || version.TranslationCount() == 0) return {};
    return version.GetValue(version.GetTranslation(0), u"FileVersion");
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

void TfrmMain::ApplyLanguage() {
    auto pageItem = [this](int row, int id) {
        QListWidgetItem* item = lvPages->item(row);
        item->setText(Translate(id, item->text()));
    };

    pageItem(PageSimple, TextId::SimplePage);
    Caption(pnlSimpleDescr, TextId::SimpleDescription);
    CaptionHint(chkUseLowCase, TextId::UseLowerCase, TextId::UseLowerCaseHint);
    CaptionHint(chkUseUpCase, TextId::UseUpperCase, TextId::UseUpperCaseHint);
    CaptionHint(chkUseDigits, TextId::UseDigits, TextId::UseDigitsHint);
    CaptionHint(chkUseSpecial, TextId::UseSpecial, TextId::UseSpecialHint);
    CaptionHint(chkExcludeSymbolsSimple, TextId::ExcludeCharacters, TextId::ExcludeCharactersHint);
    Hint(edtExcludeSymbolsSimple, TextId::ExcludedCharactersHint);
    Hint(btnSimpleDefaultExclusive, TextId::ResetExcludedHint);

    pageItem(PagePattern, TextId::PatternPage);
    Caption(pnlPatternDescr, TextId::PatternDescription);
    Caption(lblPatternProfile, TextId::PatternProfile);
    Hint(cbxPatternProfile, TextId::PatternProfileHint);
    Hint(btnSaveProfile, TextId::SaveProfileHint);
    Hint(btnDeleteProfile, TextId::DeleteProfileHint);
    Caption(lblPattern, TextId::Pattern);
    Hint(edtPattern, TextId::PatternHint);
    Hint(btnPatternHelp, TextId::PatternHelpHint);
    CaptionHint(chkShuffle, TextId::Shuffle, TextId::ShuffleHint);
    CaptionHint(chkExcludeSymbolsPattern, TextId::ExcludeCharacters, TextId::ExcludeCharactersHint);
    Hint(edtExcludeSymbolsPattern, TextId::ExcludedCharactersHint);
    Hint(btnPatternDefaultExclusive, TextId::ResetExcludedHint);

    pageItem(PagePronounceable, TextId::PronounceablePage);
    Caption(pnlPronounceableDescr, TextId::PronounceableDescription);
    CaptionHint(radLowerCase, TextId::LowerCase, TextId::LowerCaseHint);
    CaptionHint(radUpperCase, TextId::UpperCase, TextId::UpperCaseHint);
    CaptionHint(radMixedCase, TextId::MixedCase, TextId::MixedCaseHint);
    CaptionHint(chkUseSubstitution, TextId::UseSubstitution, TextId::UseSubstitutionHint);
    CaptionHint(radSubstitutionSingle, TextId::SubstitutionSingle, TextId::SubstitutionSingleHint);
    CaptionHint(radSubstitutionMulti, TextId::SubstitutionMulti, TextId::SubstitutionMultiHint);

    pageItem(PagePassphrase, TextId::PassphrasePage);
    Caption(pnlPassphraseDescr, TextId::PassphraseDescription);
    Caption(lblPassphraseWords, TextId::PassphraseWords);
    Hint(cbxPassphraseWords, TextId::PassphraseWordsHint);
    PlaceLengthBox(lblPassphraseWords, cbxPassphraseWords);
    Caption(lblPassphraseSeparator, TextId::PassphraseSeparator);
    Hint(edtPassphraseSeparator, TextId::PassphraseSeparatorHint);
    edtPassphraseSeparator->setPlaceholderText(ToQ(
        language.GetString(TextId::PassphraseNoSeparator, FromQ(edtPassphraseSeparator->placeholderText()))));
    PlaceLengthBox(lblPassphraseSeparator, edtPassphraseSeparator);
    CaptionHint(radPassphraseLower, TextId::PassphraseLower, TextId::PassphraseLowerHint);
    CaptionHint(radPassphraseTitle, TextId::PassphraseTitle, TextId::PassphraseTitleHint);
    CaptionHint(radPassphraseUpper, TextId::PassphraseUpper, TextId::PassphraseUpperHint);
    CaptionHint(chkPassphraseDigit, TextId::PassphraseDigit, TextId::PassphraseDigitHint);

    pageItem(PageList, TextId::ListPage);
    Caption(pnlListDescr, TextId::ListDescription);
    Caption(lblPswListProfile, TextId::ListProfile);
    Hint(cbxPswListProfile, TextId::ListProfileHint);
    Caption(lblPswListCount, TextId::ListCount);
    Hint(edtPswListCount, TextId::ListCountHint);
    Caption(gbxPasswords, TextId::Passwords);
    Hint(memPasswordsList, TextId::PasswordsListHint);
    memPasswordsList->SetMenuTexts(T(TextId::Copy), T(TextId::SelectAll));
    CaptionHint(btnGenerateList, TextId::Generate, TextId::GenerateListHint);
    Hint(btnSavePasswordsList, TextId::SaveListHint);
    Hint(btnCopyPasswordsList, TextId::CopyListHint);
    {
        // The method names follow the language; the chosen method stays chosen.
        const int selected = cbxPswListProfile->currentIndex();
        const int ids[LastPasswordPage + 1] = {TextId::SimplePage, TextId::PatternPage,
                                               TextId::PronounceablePage, TextId::PassphrasePage};
        for (int row = 0; row <= LastPasswordPage && row < cbxPswListProfile->count(); ++row) {
            const QString present = cbxPswListProfile->itemText(row).isEmpty()
                                        ? lvPages->item(row)->text()
                                        : cbxPswListProfile->itemText(row);
            cbxPswListProfile->setItemText(row, Translate(ids[row], present));
        }
        cbxPswListProfile->setCurrentIndex(selected);
    }

    pageItem(PageSettings, TextId::SettingsPage);
    Caption(pnlSettingsDescr, TextId::SettingsDescription);
    Caption(gbxView, TextId::View);
    Caption(lblLanguage, TextId::Language);
    Hint(cbxLanguages, TextId::LanguageHint);
    Hint(btnAboutTranslator, TextId::AboutTranslatorHint);
    CaptionHint(chkStayOnTop, TextId::StayOnTop, TextId::StayOnTopHint);
    Caption(gbxSecurity, TextId::Security);
    CaptionHint(chkClearClipboardOnExit, TextId::ClearClipboardOnExit, TextId::ClearClipboardOnExitHint);
    CaptionHint(chkClearClipboardAfterCopy, TextId::ClearClipboardAfterCopy,
                TextId::ClearClipboardAfterCopyHint);
    Caption(lblClearClipboardDelay, TextId::ClearClipboardDelay);
    Hint(edtClearClipboardDelay, TextId::ClearClipboardDelayHint);
    PlaceLengthBox(lblClearClipboardDelay, edtClearClipboardDelay);

    pageItem(PageAbout, TextId::AboutPage);
    {
        // Rebuilt on every run; these texts give no defaults.
        lblAppVersion->setText(ToQ(Text(TextId::Version) + u" " + OwnFileVersion()));
        FitVersionLabel();
        lblCopyright->setText(
            ToQ(BuiltInString(BuiltInId::Copyright) + u" " + BuiltInString(BuiltInId::ProgramName)));
        PlaceLink(imgAuthorUrl, lblAuthorUrl, ToQ(BuiltInString(BuiltInId::HomeLink)));
        PlaceLink(imgAuthorEmail, lblAuthorEmail, ToQ(BuiltInString(BuiltInId::EmailLink)));
        PlaceLink(imgIconsAuthorUrl, lblIconsAuthorUrl, ToQ(BuiltInString(BuiltInId::IconsLink)));
        lblIconsAuthor->setText(
            ToQ(FormatText(Text(TextId::IconsBy), {BuiltInString(BuiltInId::IconsAuthor)})));
        // The passphrase words' licence asks for this credit wherever the program is shown.
        lblLicenseInfo->setText(
            ToQ(Text(TextId::License) + u"\n\n" + Text(TextId::PassphraseWordListCredit)));
    }
    CaptionHint(btnDonate, TextId::Donate, TextId::DonateHint);
    WrapToButton(btnDonate);

    Caption(gbxSimpleParam, TextId::Parameters);
    Caption(gbxPatternParam, TextId::Parameters);
    Caption(gbxPronounParam, TextId::Parameters);
    Caption(gbxPassphraseParam, TextId::Parameters);
    Caption(gbxListParam, TextId::Parameters);
    Caption(lblSimplePasswordLength, TextId::PasswordLength);
    Hint(cbxSimplePasswordLength, TextId::PasswordLengthHint);
    PlaceLengthBox(lblSimplePasswordLength, cbxSimplePasswordLength);
    Caption(lblPronounPasswordLength, TextId::PasswordLength);
    Hint(cbxPronounPasswordLength, TextId::PasswordLengthHint);
    PlaceLengthBox(lblPronounPasswordLength, cbxPronounPasswordLength);
    Caption(gbxPassword, TextId::Password);
    CaptionHint(btnGenerate, TextId::Generate, TextId::GenerateHint);
    Hint(btnCopyPasswordToClipboard, TextId::CopyPasswordHint);
    Hint(edtPassword, TextId::PasswordHint);
    Hint(lblEntropy, TextId::EntropyHint);
    ApplyAccessibleNames();
    UpdateEntropy();
}

}  // namespace kw
