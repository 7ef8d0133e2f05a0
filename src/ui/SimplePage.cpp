// The Simple page: [SIMPLE] of the settings file.
#include "ui/SimplePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "settings/Settings.h"
#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/StringHelpers.h"
#include "ui/Guard.h"
#include "ui/PageLayout.h"
#include "ui/QtText.h"

namespace kw {

// Creates the controls, names them, binds their texts and connects the handlers last. Most
// handlers store a changed option at once; the length is the exception and is stored by
// LengthCheck after its range test.
SimplePage::SimplePage(PageServices& services, QWidget* parent) : PasswordPage(services, parent) {
    pnlSimpleDescr = MakeHeader(this, "Simple method");
    gbxSimpleParam = MakeGroup(this, "Parameters", Layout::ParamTop, Layout::ParamHeight);
    lblSimplePasswordLength = MakeLabel(gbxSimpleParam, "Password length:", 9, 24);
    cbxSimplePasswordLength = MakeLengthBox(gbxSimpleParam, 20);
    // The length box is created without a final position of its own; it is set from the label,
    // whose width depends on the language. TextsApplied repeats this for new texts.
    PlaceLengthBox(lblSimplePasswordLength, cbxSimplePasswordLength);
    chkUseLowCase = MakeCheck<QCheckBox>(gbxSimpleParam, "Lower-case (abcd)",
                                         "Allow lower-case characters entries into password", 9, 50);
    chkUseUpCase = MakeCheck<QCheckBox>(gbxSimpleParam, "UPPER-case (ABCD)",
                                        "Allow upper-case characters entries into password", 9, 70);
    chkUseDigits =
        MakeCheck<QCheckBox>(gbxSimpleParam, "Digits (0123)", "Allow digits entries into password", 9, 90);
    chkUseSpecial = MakeCheck<QCheckBox>(gbxSimpleParam, "Special characters ($#!@)",
                                         "Allow special characters entries into password", 9, 110);
    chkExcludeSymbolsSimple =
        MakeCheck<QCheckBox>(gbxSimpleParam, "Exclude specified characters",
                             "Exclude specified characters entries into password", 9, 134);
    edtExcludeSymbolsSimple = MakeEdit(gbxSimpleParam, "Characters excluded", 9, 156, 232);
    btnSimpleDefaultExclusive =
        MakeFlatButton(gbxSimpleParam, LoadIcon("reset-default"), "Reset to default value", 245, 155);

    KW_NAME(pnlSimpleDescr);
    KW_NAME(gbxSimpleParam);
    KW_NAME(lblSimplePasswordLength);
    KW_NAME(cbxSimplePasswordLength);
    KW_NAME(chkUseLowCase);
    KW_NAME(chkUseUpCase);
    KW_NAME(chkUseDigits);
    KW_NAME(chkUseSpecial);
    KW_NAME(chkExcludeSymbolsSimple);
    KW_NAME(edtExcludeSymbolsSimple);
    KW_NAME(btnSimpleDefaultExclusive);
    SetHeader(pnlSimpleDescr);

    using B = TextBinding;
    Bind({
        {pnlSimpleDescr, B::Caption, TextId::SimpleDescription},
        {gbxSimpleParam, B::Title, TextId::Parameters},
        {lblSimplePasswordLength, B::Caption, TextId::PasswordLength},
        {cbxSimplePasswordLength, B::StatusTip, TextId::PasswordLengthHint},
        {chkUseLowCase, B::Caption, TextId::UseLowerCase},
        {chkUseLowCase, B::StatusTip, TextId::UseLowerCaseHint},
        {chkUseUpCase, B::Caption, TextId::UseUpperCase},
        {chkUseUpCase, B::StatusTip, TextId::UseUpperCaseHint},
        {chkUseDigits, B::Caption, TextId::UseDigits},
        {chkUseDigits, B::StatusTip, TextId::UseDigitsHint},
        {chkUseSpecial, B::Caption, TextId::UseSpecial},
        {chkUseSpecial, B::StatusTip, TextId::UseSpecialHint},
        {chkExcludeSymbolsSimple, B::Caption, TextId::ExcludeCharacters},
        {chkExcludeSymbolsSimple, B::StatusTip, TextId::ExcludeCharactersHint},
        {edtExcludeSymbolsSimple, B::StatusTip, TextId::ExcludedCharactersHint},
        {btnSimpleDefaultExclusive, B::StatusTip, TextId::ResetExcludedHint},
    });

    CheckOnLeave({cbxSimplePasswordLength});
    // One handler serves the four boxes because the settings take the character classes as a set.
    for (QCheckBox* box : {chkUseLowCase, chkUseUpCase, chkUseDigits, chkUseSpecial})
        connect(box, &QCheckBox::clicked, this, Guarded(this, &SimplePage::ClassesClick));
    connect(chkExcludeSymbolsSimple, &QCheckBox::clicked, this,
            Guarded(this, &SimplePage::chkExcludeSymbolsSimpleClick));
    // Unlike clicked, textChanged is also emitted when code sets a different text. The reset
    // button depends on this to have the default characters stored.
    connect(edtExcludeSymbolsSimple, &QLineEdit::textChanged, this,
            Guarded(this, &SimplePage::edtExcludeSymbolsSimpleChange));
    connect(btnSimpleDefaultExclusive, &QToolButton::clicked, this,
            Guarded(this, &SimplePage::btnSimpleDefaultExclusiveClick));
    ReportChanges({chkUseLowCase, chkUseUpCase, chkUseDigits, chkUseSpecial, chkExcludeSymbolsSimple,
                   edtExcludeSymbolsSimple, cbxSimplePasswordLength});
}

int SimplePage::NameId() const {
    return TextId::SimplePage;
}

// Fills the page from the settings. Setting a check mark from code emits no clicked, so the two
// click handlers are called by hand, each after the boxes it reads have been set.
void SimplePage::ApplySettings() {
    cbxSimplePasswordLength->setEditText(QString::number(settings().GetSimpleLength()));
    const SimpleCharClasses classes = settings().GetSimpleCharClasses();
    chkUseLowCase->setChecked(classes.lower);
    chkUseUpCase->setChecked(classes.upper);
    chkUseDigits->setChecked(classes.digits);
    chkUseSpecial->setChecked(classes.special);
    // Must follow all four setChecked calls: it saves the four states together, and an earlier
    // call would store a mix of old and new ones.
    ClassesClick();
    chkExcludeSymbolsSimple->setChecked(settings().GetSimpleExclude());
    // Brings the exclusion box and its reset button into the enabled state that fits the check
    // mark.
    chkExcludeSymbolsSimpleClick();
    edtExcludeSymbolsSimple->setText(ToQ(settings().GetSimpleExcludedChars()));
}

void SimplePage::SaveFields() {
    // Takes the text as typed, so a length that LengthCheck has not seen yet is included.
    settings().SaveNumericField(SettingId::SimpleLength, FromQ(cbxSimplePasswordLength->currentText()));
}

// A length that is not a number makes no request.
std::optional<MethodRequest> SimplePage::Request() const {
    const std::optional<int> length = ParseDecimalInt(FromQ(cbxSimplePasswordLength->currentText()));
    if (!length) return std::nullopt;
    // The exclusion text counts only while its box is ticked. Unticking sends an empty set but
    // leaves the characters in the field for later.
    return SimpleRequest(
        {*length, chkUseLowCase->isChecked(), chkUseUpCase->isChecked(), chkUseDigits->isChecked(),
         chkUseSpecial->isChecked(),
         chkExcludeSymbolsSimple->isChecked() ? FromQ(edtExcludeSymbolsSimple->text()) : std::u16string()});
}

void SimplePage::CheckFields() {
    LengthCheck();
}

void SimplePage::TextsApplied() {
    PlaceLengthBox(lblSimplePasswordLength, cbxSimplePasswordLength);
}

void SimplePage::ApplyAccessibleNames() {
    // The length box takes its name from its label. The two controls below have no label of their
    // own and use their status tips, which must be set by then.
    NameByLabel(lblSimplePasswordLength, cbxSimplePasswordLength);
    for (QWidget* control :
         {static_cast<QWidget*>(edtExcludeSymbolsSimple), static_cast<QWidget*>(btnSimpleDefaultExclusive)})
        control->setAccessibleName(control->statusTip());
}

void SimplePage::FieldLeft(QObject* field) {
    if (field == cbxSimplePasswordLength) Guard([this] { LengthCheck(); });
}

// Accepts 1 to MaxPasswordLength, both included, and stores the length. Any other value brings a
// warning and the return of the stored length: with 12 stored, an entry of 0 ends as 12 again.
void SimplePage::LengthCheck() {
    long long value = ParseNumber(cbxSimplePasswordLength->currentText());
    if (value >= 1 && value <= MaxPasswordLength) {
        settings().SetSimpleLength(static_cast<int>(value));
    } else {
        Warn(ToQ(FormatText(Text(TextId::PasswordLengthRange), {ToU16(1), ToU16(MaxPasswordLength)})));
        value = settings().GetSimpleLength();
    }
    // Rewriting the box in both cases keeps it equal to the stored length and drops leading zeros,
    // so 012 is shown as 12.
    cbxSimplePasswordLength->setEditText(QString::number(value));
}

// Reads the boxes rather than the one that was clicked, so it serves all four as well as
// ApplySettings.
void SimplePage::ClassesClick() {
    settings().SaveSimpleCharClasses(chkUseLowCase->isChecked(), chkUseUpCase->isChecked(),
                                     chkUseDigits->isChecked(), chkUseSpecial->isChecked());
}

void SimplePage::chkExcludeSymbolsSimpleClick() {
    const bool on = chkExcludeSymbolsSimple->isChecked();
    // The characters stay visible but cannot be edited or reset while the exclusion is off.
    edtExcludeSymbolsSimple->setEnabled(on);
    btnSimpleDefaultExclusive->setEnabled(on);
    settings().SaveSimpleExclude(on);
}

void SimplePage::edtExcludeSymbolsSimpleChange() {
    // Runs at every change of the text, typed or set by code, so SaveFields has nothing to do for
    // this field.
    settings().SaveSimpleExcludedChars(FromQ(edtExcludeSymbolsSimple->text()));
}

void SimplePage::btnSimpleDefaultExclusiveClick() {
    // Changing the text triggers edtExcludeSymbolsSimpleChange, which stores it; no separate save
    // is needed.
    edtExcludeSymbolsSimple->setText(ToQ(Settings::DefaultExcludedChars()));
}

}  // namespace kw
