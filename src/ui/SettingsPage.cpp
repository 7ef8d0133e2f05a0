// The Settings page.
#include "ui/SettingsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include "localization/Language.h"
#include "settings/Settings.h"
#include "support/Error.h"
#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/StringHelpers.h"
#include "ui/ClipboardHistory.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/PageLayout.h"
#include "ui/QtText.h"
#include "ui/QtTranslations.h"

namespace kw {

namespace {

// The language box keeps each row's language id; the entry is looked up in the language list.
const LangInfo* EntryAt(const QComboBox* box, int row) {
    // Rows are tied to languages by id because the box is sorted by name while the list has an
    // order of its own. Row -1 or a row without data gives an invalid variant and so null, as does
    // an id the list does not hold.
    const QVariant id = box->itemData(row);
    if (!id.isValid()) return nullptr;
    for (const auto& entry : language.languages())
        if (entry->langId == id.toInt()) return entry.get();
    return nullptr;
}

}  // namespace

// Builds the controls with English texts, then names them, binds them to message ids and connects
// them. The handlers hang on clicked and activated, which Qt emits for user actions and not for
// setChecked or setCurrentIndex; the Apply methods therefore call a handler themselves where more
// than the control's own state must follow.
SettingsPage::SettingsPage(PageServices& services, QWidget* parent) : WindowPage(services, parent) {
    pnlSettingsDescr = MakeHeader(this, "Program settings");
    gbxView = MakeGroup(this, "View", Layout::ParamTop, 96);
    lblLanguage = MakeLabel(gbxView, "Language:", 9, 20);
    cbxLanguages = new QComboBox(gbxView);
    cbxLanguages->setGeometry(9, 36, 232, 21);
    cbxLanguages->setStatusTip(QStringLiteral("Program interface language"));
    btnAboutTranslator =
        MakeFlatButton(gbxView, LoadIcon("about-translator"), "Show info about translator", 245, 35);
    chkStayOnTop = MakeCheck<QCheckBox>(gbxView, "Stay on top", "Set this window to stay on top ", 9, 68);
    // Taller where the clipboard-history option shows: its caption takes two lines.
    gbxSecurity =
        MakeGroup(this, "Security", Layout::ParamTop + 96 + 3, SystemHasClipboardHistory() ? 130 : 96);
    chkClearClipboardOnExit = MakeCheck<QCheckBox>(gbxSecurity, "Clear clipboard on exit",
                                                   "Clear clipboard on application exit", 9, 22);
    chkClearClipboardAfterCopy = MakeCheck<QCheckBox>(
        gbxSecurity, "Clear the clipboard after a copy",
        "Clear the clipboard a while after a copy if it still holds the copied text", 9, 44);
    lblClearClipboardDelay = MakeLabel(gbxSecurity, "Seconds after a copy:", 25, 70);
    edtClearClipboardDelay =
        MakeEdit(gbxSecurity, "Seconds from a copy to the clearing of the clipboard", 0, 66, 50);
    // Digits or nothing pass here, so the box can be emptied while typing; the range is left to
    // DelayCheck.
    edtClearClipboardDelay->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), edtClearClipboardDelay));
    // The limit holds for setText too, so MaxClipboardDelay has to stay within four digits or a
    // stored delay would be shown cut short.
    edtClearClipboardDelay->setMaxLength(4);
    PlaceLengthBox(lblClearClipboardDelay, edtClearClipboardDelay);
    // Naming, binding and connecting this box stay inside the branch: elsewhere the pointer is
    // null and must not reach the lists below. Other methods test the pointer before they use it.
    if (SystemHasClipboardHistory()) {
        chkKeepOutOfHistory = MakeCheck<QCheckBox>(
            gbxSecurity, "Keep copied passwords out of the clipboard history",
            "Copied passwords stay out of the Win+V history and the cloud clipboard", 9, 92);
        KW_NAME(chkKeepOutOfHistory);
        Bind({{chkKeepOutOfHistory, TextBinding::Caption, TextId::KeepOutOfClipboardHistory},
              {chkKeepOutOfHistory, TextBinding::StatusTip, TextId::KeepOutOfClipboardHistoryHint}});
        connect(chkKeepOutOfHistory, &QCheckBox::clicked, this,
                Guarded(this, &SettingsPage::chkKeepOutOfHistoryClick));
    }

    KW_NAME(pnlSettingsDescr);
    KW_NAME(gbxView);
    KW_NAME(lblLanguage);
    KW_NAME(cbxLanguages);
    KW_NAME(btnAboutTranslator);
    KW_NAME(chkStayOnTop);
    KW_NAME(gbxSecurity);
    KW_NAME(chkClearClipboardOnExit);
    KW_NAME(chkClearClipboardAfterCopy);
    KW_NAME(lblClearClipboardDelay);
    KW_NAME(edtClearClipboardDelay);
    SetHeader(pnlSettingsDescr);

    using B = TextBinding;
    Bind({
        {pnlSettingsDescr, B::Caption, TextId::SettingsDescription},
        {gbxView, B::Title, TextId::View},
        {lblLanguage, B::Caption, TextId::Language},
        {cbxLanguages, B::StatusTip, TextId::LanguageHint},
        {btnAboutTranslator, B::StatusTip, TextId::AboutTranslatorHint},
        {chkStayOnTop, B::Caption, TextId::StayOnTop},
        {chkStayOnTop, B::StatusTip, TextId::StayOnTopHint},
        {gbxSecurity, B::Title, TextId::Security},
        {chkClearClipboardOnExit, B::Caption, TextId::ClearClipboardOnExit},
        {chkClearClipboardOnExit, B::StatusTip, TextId::ClearClipboardOnExitHint},
        {chkClearClipboardAfterCopy, B::Caption, TextId::ClearClipboardAfterCopy},
        {chkClearClipboardAfterCopy, B::StatusTip, TextId::ClearClipboardAfterCopyHint},
        {lblClearClipboardDelay, B::Caption, TextId::ClearClipboardDelay},
        {edtClearClipboardDelay, B::StatusTip, TextId::ClearClipboardDelayHint},
    });

    CheckOnLeave({edtClearClipboardDelay});
    connect(cbxLanguages, &QComboBox::activated, this, Guarded(this, &SettingsPage::cbxLanguagesSelect));
    connect(btnAboutTranslator, &QToolButton::clicked, this,
            Guarded(this, &SettingsPage::btnAboutTranslatorClick));
    connect(chkStayOnTop, &QCheckBox::clicked, this, Guarded(this, &SettingsPage::chkStayOnTopClick));
    connect(chkClearClipboardOnExit, &QCheckBox::clicked, this,
            Guarded(this, &SettingsPage::chkClearClipboardOnExitClick));
    connect(chkClearClipboardAfterCopy, &QCheckBox::clicked, this,
            Guarded(this, &SettingsPage::chkClearClipboardAfterCopyClick));
}

int SettingsPage::NameId() const {
    return TextId::SettingsPage;
}

void SettingsPage::AddLanguageRows() {
    for (const auto& owned : language.languages()) {
        const LangInfo* entry = owned.get();
        Check(entry != nullptr, "UnitMain", 181);
        const QString name = ToQ(entry->name);
        // The language box keeps its rows sorted by text.
        int row = 0;
        // Steps past the names that sort before or equal to the new one, so an equal name lands
        // after the one already there. With Deutsch and Italiano in the box, English stops at row
        // 1 and goes between them.
        while (row < cbxLanguages->count() &&
               QString::localeAwareCompare(cbxLanguages->itemText(row), name) <= 0)
            ++row;
        cbxLanguages->insertItem(row, name, entry->langId);
    }
}

// Needs the rows of AddLanguageRows. Takes the row of the saved language, else the first row with
// id 1033; with neither, no row is current and the first check in cbxLanguagesSelect does not
// hold.
void SettingsPage::ApplyLanguageSetting() {
    const int wanted = settings().GetLanguage();
    // Qt makes the first row inserted into an empty box current by itself. Clearing that lets the
    // test after the loop tell "saved language not found" from a real match.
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
    // Applies the choice as if the user had made it. This also stores the id of the row in use, so
    // a fallback replaces a saved language that is not in the list.
    cbxLanguagesSelect();
}

void SettingsPage::ApplyStayOnTopSetting() {
    chkStayOnTop->setChecked(settings().GetStayOnTop());
    // setChecked does not emit clicked, so the handler is run by hand to pass the saved state on
    // through StayOnTopChanged.
    chkStayOnTopClick();
}

void SettingsPage::ApplyClipboardSettings() {
    chkClearClipboardOnExit->setChecked(settings().GetClearClipboard());
    chkClearClipboardAfterCopy->setChecked(settings().GetClearClipboardAfterCopy());
    // Enables or disables the delay's label and box to match the check mark and reports the state
    // through ClearAfterCopyChanged; setChecked alone would do neither.
    chkClearClipboardAfterCopyClick();
    edtClearClipboardDelay->setText(QString::number(settings().GetClearClipboardDelay()));
    if (chkKeepOutOfHistory) chkKeepOutOfHistory->setChecked(settings().GetKeepOutOfClipboardHistory());
}

void SettingsPage::SaveFields() {
    // Passes the text as it stands in the box, not the number DelayCheck last stored, so an edit
    // that has not been checked yet is included.
    settings().SaveNumericField(SettingId::MainClearClipboardDelay, FromQ(edtClearClipboardDelay->text()));
}

bool SettingsPage::ClearClipboardOnExit() const {
    return chkClearClipboardOnExit->isChecked();
}

bool SettingsPage::ClearClipboardAfterCopy() const {
    return chkClearClipboardAfterCopy->isChecked();
}

bool SettingsPage::KeepOutOfClipboardHistory() const {
    // Without the check box the stored setting answers, so callers need not know whether the
    // system keeps a clipboard history.
    return chkKeepOutOfHistory ? chkKeepOutOfHistory->isChecked() : settings().GetKeepOutOfClipboardHistory();
}

void SettingsPage::TextsApplied() {
    // A caption in another language has another width, so the box beside it is placed anew after
    // each change of texts.
    PlaceLengthBox(lblClearClipboardDelay, edtClearClipboardDelay);
    // The caption may use the group's width less a margin of 9 on both sides: a group 270 wide
    // leaves 252.
    if (chkKeepOutOfHistory) WrapCheckText(chkKeepOutOfHistory, gbxSecurity->width() - 2 * 9);
}

void SettingsPage::ApplyAccessibleNames() {
    // The caption as one sentence, not as wrapped.
    if (chkKeepOutOfHistory) chkKeepOutOfHistory->setAccessibleName(T(TextId::KeepOutOfClipboardHistory));
    NameByLabel(lblLanguage, cbxLanguages);
    NameByLabel(lblClearClipboardDelay, edtClearClipboardDelay);
    // A button with only a picture has no caption to be read out, so its status tip serves as the
    // name; the tip must already be in the current language here.
    btnAboutTranslator->setAccessibleName(btnAboutTranslator->statusTip());
}

void SettingsPage::FieldLeft(QObject* field) {
    if (field == edtClearClipboardDelay) Guard([this] { DelayCheck(); });
}

// Shared by the user's choice and ApplyLanguageSetting. The language, the stored id and Qt's
// translator are all switched before LanguageChanged goes out, because its receivers fetch their
// texts anew and would otherwise get the old ones.
void SettingsPage::cbxLanguagesSelect() {
    const int row = cbxLanguages->currentIndex();
    Check(row >= 0, "UnitMain", 1020);
    const LangInfo* entry = EntryAt(cbxLanguages, row);
    Check(entry != nullptr, "UnitMain", 1021);
    language.SelectLanguage(entry->langId);
    // An entry without an author disables the button, which is what the author check in
    // btnAboutTranslatorClick relies on.
    btnAboutTranslator->setEnabled(!entry->author.empty());
    settings().SetLanguage(entry->langId);
    UseQtTranslations(entry->langId);
    emit LanguageChanged();
}

void SettingsPage::btnAboutTranslatorClick() {
    const int row = cbxLanguages->currentIndex();
    Check(row >= 0, "UnitMain", 1034);
    const LangInfo* entry = EntryAt(cbxLanguages, row);
    Check(entry != nullptr, "UnitMain", 1035);
    Check(!entry->author.empty(), "UnitMain", 1036);
    services_.dialogs().Information(services_.Owner(), ToQ(entry->author),
                                    ToQ(language.GetString(TextId::AboutTranslator)));
}

// Also run by ApplyStayOnTopSetting at the time the settings are applied, when it writes back the
// value just read.
void SettingsPage::chkStayOnTopClick() {
    emit StayOnTopChanged(chkStayOnTop->isChecked());
    settings().SetStayOnTop(chkStayOnTop->isChecked());
}

void SettingsPage::chkClearClipboardOnExitClick() {
    settings().SetClearClipboard(chkClearClipboardOnExit->isChecked());
}

void SettingsPage::chkClearClipboardAfterCopyClick() {
    // The delay has a meaning only while clearing after a copy is on, so its label and box follow
    // the check mark. The delay itself is kept when the option is switched off.
    const bool on = chkClearClipboardAfterCopy->isChecked();
    lblClearClipboardDelay->setEnabled(on);
    edtClearClipboardDelay->setEnabled(on);
    settings().SetClearClipboardAfterCopy(on);
    emit ClearAfterCopyChanged(on);
}

void SettingsPage::chkKeepOutOfHistoryClick() {
    settings().SetKeepOutOfClipboardHistory(chkKeepOutOfHistory->isChecked());
}

// Stores the delay if it lies within MinClipboardDelay and MaxClipboardDelay, both included.
// Otherwise it warns, names the two limits and goes back to the last stored delay.
void SettingsPage::DelayCheck() {
    long long value = ParseNumber(edtClearClipboardDelay->text());
    if (value >= MinClipboardDelay && value <= MaxClipboardDelay) {
        // The range test comes before the cast, so the narrowing to int cannot change the value.
        settings().SetClearClipboardDelay(static_cast<int>(value));
    } else {
        Warn(ToQ(FormatText(Text(TextId::ClearClipboardDelayRange),
                            {ToU16(MinClipboardDelay), ToU16(MaxClipboardDelay)})));
        value = settings().GetClearClipboardDelay();
    }
    // Written back in both cases: a rejected entry gives way to the stored delay, and an accepted
    // one loses leading zeros, 0045 becoming 45 if that is in range.
    edtClearClipboardDelay->setText(QString::number(value));
}

}  // namespace kw
