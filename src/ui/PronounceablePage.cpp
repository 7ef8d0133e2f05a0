// The Pronounceable page: [PRONOUNCEABLE] of the settings file.
#include "ui/PronounceablePage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "settings/Settings.h"
#include "support/Error.h"
#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/StringHelpers.h"
#include "ui/Guard.h"
#include "ui/PageLayout.h"
#include "ui/QtText.h"

namespace kw {

// Lets the user set the length, letter case and character substitution of a pronounceable password
// and turns them into a request. ApplySettings fills the widgets from the settings. After that,
// the radio buttons and the check box save their setting at each click, while the length is free
// text: LengthCheck accepts or replaces it when the field is left or CheckFields runs, and
// SaveFields hands it over as typed. Request reads the widgets, not the settings, so it follows
// what is on the screen.
PronounceablePage::PronounceablePage(PageServices& services, QWidget* parent)
    : PasswordPage(services, parent) {
    pnlPronounceableDescr = MakeHeader(this, "Pronounceable password");
    gbxPronounParam = MakeGroup(this, "Parameters", Layout::ParamTop, Layout::ParamHeight);
    lblPronounPasswordLength = MakeLabel(gbxPronounParam, "Password length:", 9, 24);
    cbxPronounPasswordLength = MakeLengthBox(gbxPronounParam, 20);
    PlaceLengthBox(lblPronounPasswordLength, cbxPronounPasswordLength);
    radLowerCase = MakeCheck<QRadioButton>(gbxPronounParam, "Lower-case (abcd)",
                                           "Allow lower-case characters entries into password", 9, 50);
    radUpperCase = MakeCheck<QRadioButton>(gbxPronounParam, "UPPER-case (ABCD)",
                                           "Allow upper-case characters entries into password", 9, 70);
    radMixedCase = MakeCheck<QRadioButton>(gbxPronounParam, "MiXeD-case (AbCd)",
                                           "Allow mixed-case characters entries into password", 9, 90);
    chkUseSubstitution = MakeCheck<QCheckBox>(gbxPronounParam, "Enable the character substitution",
                                              "Show password with character substitution", 9, 114);
    // A panel of its own, so that these two form a group apart from the case buttons.
    pnlSubstitutionMethod = new QWidget(gbxPronounParam);
    // The two buttons are placed relative to this panel: their x of 0 is 25 in the parameters box,
    // indented from the check box at 9, and their y of 2 and 24 come out at 136 and 158.
    pnlSubstitutionMethod->setGeometry(25, 134, 243, 44);
    radSubstitutionSingle =
        MakeCheck<QRadioButton>(pnlSubstitutionMethod, "Single-character substitution (A = @)",
                                "One source character is replaced with another", 0, 2, 243);
    radSubstitutionMulti =
        MakeCheck<QRadioButton>(pnlSubstitutionMethod, "Multi-character substitution (A = /-\\)",
                                "One source character is replaced with several others", 0, 24, 243);

    KW_NAME(pnlPronounceableDescr);
    KW_NAME(gbxPronounParam);
    KW_NAME(lblPronounPasswordLength);
    KW_NAME(cbxPronounPasswordLength);
    KW_NAME(radLowerCase);
    KW_NAME(radUpperCase);
    KW_NAME(radMixedCase);
    KW_NAME(chkUseSubstitution);
    KW_NAME(pnlSubstitutionMethod);
    KW_NAME(radSubstitutionSingle);
    KW_NAME(radSubstitutionMulti);
    SetHeader(pnlPronounceableDescr);

    using B = TextBinding;
    Bind({
        {pnlPronounceableDescr, B::Caption, TextId::PronounceableDescription},
        {gbxPronounParam, B::Title, TextId::Parameters},
        {lblPronounPasswordLength, B::Caption, TextId::PasswordLength},
        {cbxPronounPasswordLength, B::StatusTip, TextId::PasswordLengthHint},
        {radLowerCase, B::Caption, TextId::LowerCase},
        {radLowerCase, B::StatusTip, TextId::LowerCaseHint},
        {radUpperCase, B::Caption, TextId::UpperCase},
        {radUpperCase, B::StatusTip, TextId::UpperCaseHint},
        {radMixedCase, B::Caption, TextId::MixedCase},
        {radMixedCase, B::StatusTip, TextId::MixedCaseHint},
        {chkUseSubstitution, B::Caption, TextId::UseSubstitution},
        {chkUseSubstitution, B::StatusTip, TextId::UseSubstitutionHint},
        {radSubstitutionSingle, B::Caption, TextId::SubstitutionSingle},
        {radSubstitutionSingle, B::StatusTip, TextId::SubstitutionSingleHint},
        {radSubstitutionMulti, B::Caption, TextId::SubstitutionMulti},
        {radSubstitutionMulti, B::StatusTip, TextId::SubstitutionMultiHint},
    });

    CheckOnLeave({cbxPronounPasswordLength});
    // The clicked signal is sent for the user's clicks, not for setChecked, so ApplySettings does
    // not write the case back while loading it. The toggled signal would also fire twice for each
    // change, once for the button going off.
    for (QRadioButton* button : {radLowerCase, radUpperCase, radMixedCase})
        connect(button, &QRadioButton::clicked, this, Guarded(this, &PronounceablePage::CaseModeClick));
    connect(chkUseSubstitution, &QCheckBox::clicked, this,
            Guarded(this, &PronounceablePage::chkUseSubstitutionClick));
    for (QRadioButton* button : {radSubstitutionSingle, radSubstitutionMulti})
        connect(button, &QRadioButton::clicked, this,
                Guarded(this, &PronounceablePage::SubstitutionMethodClick));
    // Each choice in a group of its own. Left to Qt's automatic exclusivity, focusing a case button takes
    // the Tab stop from every radio button below the parameters box, the substitution choice's included.
    for (const auto& members :
         {std::initializer_list<QRadioButton*>{radLowerCase, radUpperCase, radMixedCase},
          std::initializer_list<QRadioButton*>{radSubstitutionSingle, radSubstitutionMulti}}) {
        // A button group is exclusive by default. It does not own its buttons, and as a child of
        // the page it is deleted with the page, so the pointer need not be kept.
        auto* group = new QButtonGroup(this);
        for (QRadioButton* button : members) group->addButton(button);
    }
    TabToChecked({radLowerCase, radUpperCase, radMixedCase, radSubstitutionSingle, radSubstitutionMulti});
    ReportChanges({radLowerCase, radUpperCase, radMixedCase, chkUseSubstitution, radSubstitutionSingle,
                   radSubstitutionMulti, cbxPronounPasswordLength});
}

int PronounceablePage::NameId() const {
    return TextId::PronounceablePage;
}

void PronounceablePage::ApplySettings() {
    cbxPronounPasswordLength->setEditText(QString::number(settings().GetPronounceableLength()));
    switch (settings().GetCaseMode()) {
        case Lower:
            radLowerCase->setChecked(true);
            break;
        case Upper:
            radUpperCase->setChecked(true);
            break;
        case Mixed:
            radMixedCase->setChecked(true);
            break;
        // A mode outside the three is an internal error, with no fallback to a default: no button
        // would be set for it, and CheckedCaseMode needs a checked one.
        default:
            AssertFailed("Settings", 461);
    }
    chkUseSubstitution->setChecked(settings().GetUseSubstitution());
    // setChecked sends no clicked signal, so the handler is called here to enable or disable the
    // two method buttons. It also saves the flag, which is the value just read.
    chkUseSubstitutionClick();
    radSubstitutionMulti->setChecked(settings().GetMultiSubstitution());
    radSubstitutionSingle->setChecked(!radSubstitutionMulti->isChecked());
}

void PronounceablePage::SaveFields() {
    // The text goes out unparsed, and the box is left as it is; no warning is raised from here.
    settings().SaveNumericField(SettingId::PronounceableLength,
                                FromQ(cbxPronounPasswordLength->currentText()));
}

std::optional<MethodRequest> PronounceablePage::Request() const {
    const std::optional<int> length = ParseDecimalInt(FromQ(cbxPronounPasswordLength->currentText()));
    // Text that is not a number, such as "abc", gives no request and no message. The range is not
    // tested here; that is the part of LengthCheck, reached through CheckFields.
    if (!length) return std::nullopt;
    // The substitution method is passed even when substitution is off, so the two flags have to be
    // read together.
    return PronounceableRequest(
        {*length, CheckedCaseMode(), chkUseSubstitution->isChecked(), radSubstitutionMulti->isChecked()});
}

void PronounceablePage::CheckFields() {
    LengthCheck();
}

void PronounceablePage::TextsApplied() {
    // The label's caption may have changed with the language, so the box is placed against it
    // again.
    PlaceLengthBox(lblPronounPasswordLength, cbxPronounPasswordLength);
}

void PronounceablePage::ApplyAccessibleNames() {
    // Only the length box needs this: Qt names radio buttons and check boxes by their own
    // captions.
    NameByLabel(lblPronounPasswordLength, cbxPronounPasswordLength);
}

void PronounceablePage::FieldLeft(QObject* field) {
    // This is not one of the slots wrapped by Guarded in the constructor, so the call is guarded
    // here.
    if (field == cbxPronounPasswordLength) Guard([this] { LengthCheck(); });
}

// With 20 stored, typing "16" stores 16, while typing "0" shows the warning and puts 20 back in
// the box. The limits themselves, 1 and MaxPasswordLength, are both accepted.
void PronounceablePage::LengthCheck() {
    long long value = ParseNumber(cbxPronounPasswordLength->currentText());
    if (value >= 1 && value <= MaxPasswordLength) {
        // The value is narrowed to int only after the range test has passed.
        settings().SetPronounceableLength(static_cast<int>(value));
    } else {
        Warn(ToQ(FormatText(Text(TextId::PasswordLengthRange), {ToU16(1), ToU16(MaxPasswordLength)})));
        value = settings().GetPronounceableLength();
    }
    // Rewritten in both cases, so the box ends up with the plain number accepted or restored, not
    // with the characters typed.
    cbxPronounPasswordLength->setEditText(QString::number(value));
}

PronounceableCase PronounceablePage::CheckedCaseMode() const {
    if (radLowerCase->isChecked()) return Lower;
    if (radUpperCase->isChecked()) return Upper;
    if (radMixedCase->isChecked()) return Mixed;
    // Nothing is returned after this, so the method relies on AssertFailed not coming back.
    AssertFailed("UnitMain", 540);
}

void PronounceablePage::CaseModeClick() {
    // One handler serves all three buttons: Qt updates the checked states before it sends clicked,
    // so the new choice is read here.
    settings().SaveCaseMode(CheckedCaseMode());
}

void PronounceablePage::chkUseSubstitutionClick() {
    // Disabled radio buttons keep their check, so the chosen method is still there when
    // substitution is turned on again.
    const bool on = chkUseSubstitution->isChecked();
    radSubstitutionSingle->setEnabled(on);
    radSubstitutionMulti->setEnabled(on);
    settings().SaveUseSubstitution(on);
}

void PronounceablePage::SubstitutionMethodClick() {
    // After a click exactly one button of the pair is checked, so this one tells both: false means
    // single-character substitution.
    settings().SaveMultiSubstitution(radSubstitutionMulti->isChecked());
}

}  // namespace kw
