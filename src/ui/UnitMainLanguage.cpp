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
#include "support/Texts.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/LinesView.h"
#include "ui/PageList.h"
#include "ui/QtText.h"
#include "ui/QtTranslations.h"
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
    dialogs_->Information(this, ToQ(entry->author), ToQ(language.GetString(506)));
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

    pageItem(PageSimple, 100);
    Caption(pnlSimpleDescr, 101);
    CaptionHint(chkUseLowCase, 102, 103);
    CaptionHint(chkUseUpCase, 104, 105);
    CaptionHint(chkUseDigits, 106, 107);
    CaptionHint(chkUseSpecial, 108, 109);
    CaptionHint(chkExcludeSymbolsSimple, 110, 111);
    Hint(edtExcludeSymbolsSimple, 112);
    Hint(btnSimpleDefaultExclusive, 113);

    pageItem(PagePattern, 200);
    Caption(pnlPatternDescr, 201);
    Caption(lblPatternProfile, 202);
    Hint(cbxPatternProfile, 203);
    Hint(btnSaveProfile, 204);
    Hint(btnDeleteProfile, 205);
    Caption(lblPattern, 206);
    Hint(edtPattern, 207);
    Hint(btnPatternHelp, 208);
    CaptionHint(chkShuffle, 209, 210);
    CaptionHint(chkExcludeSymbolsPattern, 110, 111);
    Hint(edtExcludeSymbolsPattern, 112);
    Hint(btnPatternDefaultExclusive, 113);

    pageItem(PagePronounceable, 300);
    Caption(pnlPronounceableDescr, 301);
    CaptionHint(radLowerCase, 302, 303);
    CaptionHint(radUpperCase, 304, 305);
    CaptionHint(radMixedCase, 306, 307);
    CaptionHint(chkUseSubstitution, 308, 309);
    CaptionHint(radSubstitutionSingle, 310, 311);
    CaptionHint(radSubstitutionMulti, 312, 313);

    pageItem(PageList, 400);
    Caption(pnlListDescr, 401);
    Caption(lblPswListProfile, 402);
    Hint(cbxPswListProfile, 403);
    Caption(lblPswListCount, 404);
    Hint(edtPswListCount, 405);
    Caption(gbxPasswords, 407);
    Hint(memPasswordsList, 408);
    memPasswordsList->SetMenuTexts(T(417), T(418));
    CaptionHint(btnGenerateList, 902, 409);
    Hint(btnSavePasswordsList, 411);
    Hint(btnCopyPasswordsList, 412);
    {
        // The three method names follow the language; the chosen method stays chosen.
        const int selected = cbxPswListProfile->currentIndex();
        const int ids[3] = {100, 200, 300};
        for (int row = 0; row < 3 && row < cbxPswListProfile->count(); ++row) {
            const QString present = cbxPswListProfile->itemText(row).isEmpty()
                                        ? lvPages->item(row)->text()
                                        : cbxPswListProfile->itemText(row);
            cbxPswListProfile->setItemText(row, Translate(ids[row], present));
        }
        cbxPswListProfile->setCurrentIndex(selected);
    }

    pageItem(PageSettings, 500);
    Caption(pnlSettingsDescr, 501);
    Caption(gbxView, 502);
    Caption(lblLanguage, 503);
    Hint(cbxLanguages, 504);
    Hint(btnAboutTranslator, 505);
    CaptionHint(chkStayOnTop, 507, 508);
    Caption(gbxSecurity, 509);
    CaptionHint(chkClearClipboardOnExit, 510, 511);

    pageItem(PageAbout, 600);
    {
        // Rebuilt on every run; these texts give no defaults.
        lblAppVersion->setText(ToQ(Text(601) + u" " + OwnFileVersion()));
        FitVersionLabel();
        lblCopyright->setText(ToQ(BuiltInString(7) + u" " + BuiltInString(5)));
        PlaceLink(imgAuthorUrl, lblAuthorUrl, ToQ(BuiltInString(8)));
        PlaceLink(imgAuthorEmail, lblAuthorEmail, ToQ(BuiltInString(9)));
        PlaceLink(imgIconsAuthorUrl, lblIconsAuthorUrl, ToQ(BuiltInString(10)));
        lblIconsAuthor->setText(ToQ(FormatText(Text(602), {BuiltInString(6)})));
        lblLicenseInfo->setText(ToQ(Text(603)));
    }
    CaptionHint(btnDonate, 604, 605);
    WrapToButton(btnDonate);

    Caption(gbxSimpleParam, 900);
    Caption(gbxPatternParam, 900);
    Caption(gbxPronounParam, 900);
    Caption(gbxListParam, 900);
    Caption(lblSimplePasswordLength, 906);
    Hint(cbxSimplePasswordLength, 907);
    PlaceLengthBox(lblSimplePasswordLength, cbxSimplePasswordLength);
    Caption(lblPronounPasswordLength, 906);
    Hint(cbxPronounPasswordLength, 907);
    PlaceLengthBox(lblPronounPasswordLength, cbxPronounPasswordLength);
    Caption(gbxPassword, 901);
    CaptionHint(btnGenerate, 902, 903);
    Hint(btnCopyPasswordToClipboard, 904);
    Hint(edtPassword, 905);
    Hint(lblEntropy, 912);
    ApplyAccessibleNames();
    UpdateEntropy();
}

}  // namespace kw
