// The Pattern page: the pattern profiles, PATTERN1 onward in the settings file.
#include "ui/PatternPage.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "settings/PatternProfileRules.h"
#include "settings/Settings.h"
#include "support/Error.h"
#include "support/MessageIds.h"
#include "ui/Guard.h"
#include "ui/PageLayout.h"
#include "ui/QtText.h"
#include "ui/UnitBrowser.h"

namespace kw {

namespace {

// Turns a typed pattern and its options into a password request and keeps named profiles of them.
// Profile work goes to a PatternProfileRules object, made afresh for each operation over the
// settings, profileBox_ and this page, which it calls back as a PatternPageView. profileBox_ holds
// the profile rows and cbxPatternProfile mirrors them row for row, so an index in one serves in
// the other. The widgets hold the current values: LoadProfile writes them, and Options reads them
// for both saving and Request.
QCollator CaseInsensitiveCollator() {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

}  // namespace

PatternPage::PatternPage(PageServices& services, QWidget* parent)
    : PasswordPage(services, parent),
      // Profile names sort as the user's language sorts them, letter case ignored.
      profileBox_([collator = CaseInsensitiveCollator()](std::u16string_view a, std::u16string_view b) {
          // Compares as QCollator does, by sign; names that differ only in letter case, such as
          // "Web" and "web", give 0.
          return collator.compare(ToQ(a), ToQ(b));
      }) {
    pnlPatternDescr = MakeHeader(this, "Generation by pattern");
    gbxPatternParam = MakeGroup(this, "Parameters", Layout::ParamTop, Layout::ParamHeight);
    lblPatternProfile = MakeLabel(gbxPatternParam, "Profile:", 9, 20);
    cbxPatternProfile = new QComboBox(gbxPatternParam);
    cbxPatternProfile->setEditable(true);
    // Otherwise Enter on a typed name would add a row to this box alone, and its rows would no
    // longer match those of profileBox_.
    cbxPatternProfile->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box completes typed text by default, so "Mail" could turn into an existing
    // "Mailbox" before it is saved or deleted by name.
    cbxPatternProfile->setCompleter(nullptr);
    cbxPatternProfile->setGeometry(9, 36, 211, 21);
    cbxPatternProfile->setStatusTip(QStringLiteral("Pattern based password generation profile"));
    btnSaveProfile = MakeFlatButton(gbxPatternParam, LoadIcon("profile-save"),
                                    "Save current settings as profile", 223, 35);
    btnDeleteProfile =
        MakeFlatButton(gbxPatternParam, LoadIcon("profile-delete"), "Delete selected profile", 246, 35);
    lblPattern = MakeLabel(gbxPatternParam, "Pattern:", 9, 62);
    edtPattern = MakeEdit(gbxPatternParam, "Pattern for pattern based password generation", 9, 78, 232);
    btnPatternHelp = MakeFlatButton(gbxPatternParam, LoadIcon("pattern-help"),
                                    "Show help about pattern based password generation", 245, 77);
    chkShuffle = MakeCheck<QCheckBox>(gbxPatternParam, "Shuffle password characters",
                                      "Randomly shuffle password characters", 9, 106);
    chkExcludeSymbolsPattern =
        MakeCheck<QCheckBox>(gbxPatternParam, "Exclude specified characters",
                             "Exclude specified characters entries into password", 9, 128);
    edtExcludeSymbolsPattern = MakeEdit(gbxPatternParam, "Characters excluded", 9, 152, 232);
    btnPatternDefaultExclusive =
        MakeFlatButton(gbxPatternParam, LoadIcon("reset-default"), "Reset to default value", 245, 151);

    KW_NAME(pnlPatternDescr);
    KW_NAME(gbxPatternParam);
    KW_NAME(lblPatternProfile);
    KW_NAME(cbxPatternProfile);
    KW_NAME(btnSaveProfile);
    KW_NAME(btnDeleteProfile);
    KW_NAME(lblPattern);
    KW_NAME(edtPattern);
    KW_NAME(btnPatternHelp);
    KW_NAME(chkShuffle);
    KW_NAME(chkExcludeSymbolsPattern);
    KW_NAME(edtExcludeSymbolsPattern);
    KW_NAME(btnPatternDefaultExclusive);
    SetHeader(pnlPatternDescr);

    using B = TextBinding;
    Bind({
        {pnlPatternDescr, B::Caption, TextId::PatternDescription},
        {gbxPatternParam, B::Title, TextId::Parameters},
        {lblPatternProfile, B::Caption, TextId::PatternProfile},
        {cbxPatternProfile, B::StatusTip, TextId::PatternProfileHint},
        {btnSaveProfile, B::StatusTip, TextId::SaveProfileHint},
        {btnDeleteProfile, B::StatusTip, TextId::DeleteProfileHint},
        {lblPattern, B::Caption, TextId::Pattern},
        {edtPattern, B::StatusTip, TextId::PatternHint},
        {btnPatternHelp, B::StatusTip, TextId::PatternHelpHint},
        {chkShuffle, B::Caption, TextId::Shuffle},
        {chkShuffle, B::StatusTip, TextId::ShuffleHint},
        {chkExcludeSymbolsPattern, B::Caption, TextId::ExcludeCharacters},
        {chkExcludeSymbolsPattern, B::StatusTip, TextId::ExcludeCharactersHint},
        {edtExcludeSymbolsPattern, B::StatusTip, TextId::ExcludedCharactersHint},
        {btnPatternDefaultExclusive, B::StatusTip, TextId::ResetExcludedHint},
    });

    // Qt emits activated for the user's choices only, so setCurrentIndex in ProfileRowsChanged
    // loads no profile. Picking the current row again does emit it and reloads that profile over
    // any edits.
    connect(cbxPatternProfile, &QComboBox::activated, this,
            Guarded(this, &PatternPage::cbxPatternProfileSelect));
    connect(btnSaveProfile, &QToolButton::clicked, this, Guarded(this, &PatternPage::btnSaveProfileClick));
    connect(btnDeleteProfile, &QToolButton::clicked, this,
            Guarded(this, &PatternPage::btnDeleteProfileClick));
    connect(chkExcludeSymbolsPattern, &QCheckBox::clicked, this,
            Guarded(this, &PatternPage::chkExcludeSymbolsPatternClick));
    connect(btnPatternDefaultExclusive, &QToolButton::clicked, this,
            Guarded(this, &PatternPage::btnPatternDefaultExclusiveClick));
    connect(btnPatternHelp, &QToolButton::clicked, this, Guarded(this, &PatternPage::btnPatternHelpClick));
    ReportChanges({chkShuffle, chkExcludeSymbolsPattern, edtPattern, edtExcludeSymbolsPattern});
}

// The combo box is still alive here, as QWidget deletes its children after this body and after
// profileBox_ is gone. Its rows go first, so none outlasts the profile it stands for.
PatternPage::~PatternPage() {
    cbxPatternProfile->clear();
    profileBox_.Clear();
}

int PatternPage::NameId() const {
    return TextId::PatternPage;
}

void PatternPage::ApplySettings() {
    PatternProfileRules(settings(), profileBox_, *this).LoadProfiles();
}

std::optional<MethodRequest> PatternPage::Request() const {
    const PatternOptions options = Options();
    // With the exclusion off, an empty set is sent although the box may still hold characters:
    // "0O" in a disabled box gives "". Options itself still returns "0O", so saving a profile
    // passes it on.
    return PatternRequest(
        {options.pattern, options.exclude ? options.exclSymbols : std::u16string(), options.shuffle});
}

void PatternPage::ApplyAccessibleNames() {
    NameByLabel(lblPatternProfile, cbxPatternProfile);
    NameByLabel(lblPattern, edtPattern);
    // These controls have no label of their own, so they are named by their status tips, which
    // must be set before this runs. The list type is spelled out because the pointers are of
    // different classes.
    for (QWidget* control :
         std::initializer_list<QWidget*>{btnSaveProfile, btnDeleteProfile, btnPatternHelp,
                                         edtExcludeSymbolsPattern, btnPatternDefaultExclusive})
        control->setAccessibleName(control->statusTip());
}

void PatternPage::ShowWarning(const std::u16string& text) {
    Warn(ToQ(text));
}

bool PatternPage::AskConfirmation(const std::u16string& text) {
    return Ask(ToQ(text));
}

void PatternPage::FocusProfileBox() {
    cbxPatternProfile->setFocus();
}

void PatternPage::ProfileRowsChanged(const ProfileBox& box) {
    // Clearing an editable box also clears its edit text, so what the user typed is kept aside
    // first.
    const QString typed = cbxPatternProfile->currentText();
    cbxPatternProfile->clear();
    for (int row = 0; row < box.Count(); ++row) cbxPatternProfile->addItem(ToQ(box.Text(row)));
    // Qt makes the first row added to an empty box current, so the index is set even when it is
    // -1. In that case the typed text is put back below; otherwise the chosen row's name shows.
    cbxPatternProfile->setCurrentIndex(box.ItemIndex());
    if (box.ItemIndex() < 0) cbxPatternProfile->setEditText(typed);
}

void PatternPage::LoadProfile(const PatternProfile& profile) {
    edtPattern->setText(ToQ(profile.pattern));
    chkShuffle->setChecked(profile.shuffle);
    chkExcludeSymbolsPattern->setChecked(profile.exclude);
    // setChecked emits no clicked signal, so the handler is called by hand to bring the excluded
    // characters box and its reset button into line.
    chkExcludeSymbolsPatternClick();
    edtExcludeSymbolsPattern->setText(ToQ(profile.exclSymbols));
}

PatternOptions PatternPage::Options() const {
    // The values go by position: shuffle comes before exclude, and swapping the two flags would
    // still compile.
    return {FromQ(edtPattern->text()), chkShuffle->isChecked(), chkExcludeSymbolsPattern->isChecked(),
            FromQ(edtExcludeSymbolsPattern->text())};
}

void PatternPage::cbxPatternProfileSelect() {
    const PatternProfile* profile =
        PatternProfileRules(settings(), profileBox_, *this).SelectProfile(cbxPatternProfile->currentIndex());
    // The row comes from the mirror of profileBox_, so a missing profile means that the two are
    // out of step. This must stay ahead of the dereference.
    Check(profile != nullptr, "UnitMain", 611);
    LoadProfile(*profile);
}

void PatternPage::btnSaveProfileClick() {
    // The name is taken from the edit text, not from the current row, so a newly typed name works
    // as well as a picked one.
    PatternProfileRules(settings(), profileBox_, *this)
        .SaveProfile(FromQ(cbxPatternProfile->currentText()), Options());
}

void PatternPage::btnDeleteProfileClick() {
    PatternProfileRules(settings(), profileBox_, *this)
        .DeleteProfile(FromQ(cbxPatternProfile->currentText()));
}

// Disabling leaves the text alone, so ticking the box again brings back the same characters.
void PatternPage::chkExcludeSymbolsPatternClick() {
    const bool on = chkExcludeSymbolsPattern->isChecked();
    edtExcludeSymbolsPattern->setEnabled(on);
    btnPatternDefaultExclusive->setEnabled(on);
}

// Changes the edit box only; a stored profile keeps its own characters until it is saved again.
void PatternPage::btnPatternDefaultExclusiveClick() {
    edtExcludeSymbolsPattern->setText(ToQ(Settings::DefaultExcludedChars()));
}

void PatternPage::btnPatternHelpClick() {
    OpenHelpWindow(services_.Owner());
}

}  // namespace kw
