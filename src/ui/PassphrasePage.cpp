// The Passphrase page: [PASSPHRASE] of the settings file.
#include "ui/PassphrasePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "settings/Settings.h"
#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/StringHelpers.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/PageLayout.h"
#include "ui/QtText.h"

namespace kw {

PassphrasePage::PassphrasePage(PageServices& services, QWidget* parent) : PasswordPage(services, parent) {
    pnlPassphraseDescr = MakeHeader(this, "Passphrase of random words");
    gbxPassphraseParam = MakeGroup(this, "Parameters", Layout::ParamTop, Layout::ParamHeight);
    lblPassphraseWords = MakeLabel(gbxPassphraseParam, "Words:", 9, 24);
    cbxPassphraseWords = MakeLengthBox(gbxPassphraseParam, 20);
    cbxPassphraseWords->clear();
    for (int words = MinPassphraseWords; words <= MaxPassphraseWords; ++words)
        cbxPassphraseWords->addItem(QString::number(words));
    cbxPassphraseWords->lineEdit()->setMaxLength(2);
    cbxPassphraseWords->setStatusTip(QStringLiteral("Number of words in the passphrase"));
    PlaceLengthBox(lblPassphraseWords, cbxPassphraseWords);
    lblPassphraseSeparator = MakeLabel(gbxPassphraseParam, "Separator:", 9, 52);
    // Wide enough for the grey word that says "no separator"; a space shows only as the cursor's offset.
    edtPassphraseSeparator =
        MakeEdit(gbxPassphraseParam, "Character between the words, empty for none", 0, 48, 56);
    edtPassphraseSeparator->setPlaceholderText(QStringLiteral("none"));
    edtPassphraseSeparator->setFont(CourierFont(13, true));
    PlaceLengthBox(lblPassphraseSeparator, edtPassphraseSeparator);
    radPassphraseLower = MakeCheck<QRadioButton>(gbxPassphraseParam, "Lower-case (word)",
                                                 "Words in lower-case letters", 9, 78);
    radPassphraseTitle = MakeCheck<QRadioButton>(gbxPassphraseParam, "Title-case (Word)",
                                                 "Every word begins with a capital letter", 9, 98);
    radPassphraseUpper = MakeCheck<QRadioButton>(gbxPassphraseParam, "UPPER-case (WORD)",
                                                 "Words in upper-case letters", 9, 118);
    chkPassphraseDigit = MakeCheck<QCheckBox>(
        gbxPassphraseParam, "Add one digit at a random place",
        "Insert one random digit at a random place, for sites that demand a digit", 9, 144);

    KW_NAME(pnlPassphraseDescr);
    KW_NAME(gbxPassphraseParam);
    KW_NAME(lblPassphraseWords);
    KW_NAME(cbxPassphraseWords);
    KW_NAME(lblPassphraseSeparator);
    KW_NAME(edtPassphraseSeparator);
    KW_NAME(radPassphraseLower);
    KW_NAME(radPassphraseTitle);
    KW_NAME(radPassphraseUpper);
    KW_NAME(chkPassphraseDigit);
    SetHeader(pnlPassphraseDescr);

    using B = TextBinding;
    Bind({
        {pnlPassphraseDescr, B::Text, TextId::PassphraseDescription},
        {gbxPassphraseParam, B::Title, TextId::Parameters},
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
    });

    CheckOnLeave({cbxPassphraseWords});
    for (QRadioButton* button : {radPassphraseLower, radPassphraseTitle, radPassphraseUpper})
        connect(button, &QRadioButton::clicked, this, Guarded(this, &PassphrasePage::PassphraseCaseClick));
    connect(chkPassphraseDigit, &QCheckBox::clicked, this,
            Guarded(this, &PassphrasePage::chkPassphraseDigitClick));
    connect(edtPassphraseSeparator, &QLineEdit::textEdited, this,
            Guarded(this, &PassphrasePage::edtPassphraseSeparatorEdited));
    // A word count picked from the list is stored at once; a typed one when the box is left.
    connect(cbxPassphraseWords, &QComboBox::activated, this, Guarded(this, &PassphrasePage::WordsCheck));
    ReportChanges({chkPassphraseDigit, radPassphraseLower, radPassphraseTitle, radPassphraseUpper,
                   edtPassphraseSeparator, cbxPassphraseWords});
}

int PassphrasePage::NameId() const {
    return TextId::PassphrasePage;
}

void PassphrasePage::ApplySettings() {
    const PassphraseOptions options = settings().GetPassphraseOptions();
    cbxPassphraseWords->setEditText(QString::number(options.words));
    edtPassphraseSeparator->setText(ToQ(options.separator));
    switch (options.wordCase) {
        case PassphraseTitle:
            radPassphraseTitle->setChecked(true);
            break;
        case PassphraseUpper:
            radPassphraseUpper->setChecked(true);
            break;
        default:
            radPassphraseLower->setChecked(true);
            break;
    }
    chkPassphraseDigit->setChecked(options.addDigit);
}

void PassphrasePage::SaveFields() {
    settings().SaveNumericField(SettingId::PassphraseWords, FromQ(cbxPassphraseWords->currentText()));
}

std::optional<MethodRequest> PassphrasePage::Request() const {
    if (!ParseDecimalInt(FromQ(cbxPassphraseWords->currentText()))) return std::nullopt;
    return PassphraseRequest(Options());
}

void PassphrasePage::CheckFields() {
    WordsCheck();
}

void PassphrasePage::TextsApplied() {
    PlaceLengthBox(lblPassphraseWords, cbxPassphraseWords);
    PlaceLengthBox(lblPassphraseSeparator, edtPassphraseSeparator);
}

void PassphrasePage::ApplyAccessibleNames() {
    NameByLabel(lblPassphraseWords, cbxPassphraseWords);
    NameByLabel(lblPassphraseSeparator, edtPassphraseSeparator);
}

void PassphrasePage::FieldLeft(QObject* field) {
    if (field == cbxPassphraseWords) Guard([this] { WordsCheck(); });
}

PassphraseOptions PassphrasePage::Options() const {
    PassphraseOptions options;
    options.words = static_cast<int>(ParseNumber(cbxPassphraseWords->currentText()));
    options.separator = FromQ(edtPassphraseSeparator->text());
    options.wordCase = radPassphraseUpper->isChecked()   ? PassphraseUpper
                       : radPassphraseTitle->isChecked() ? PassphraseTitle
                                                         : PassphraseLower;
    options.addDigit = chkPassphraseDigit->isChecked();
    return options;
}

void PassphrasePage::WordsCheck() {
    long long value = ParseNumber(cbxPassphraseWords->currentText());
    if (value >= MinPassphraseWords && value <= MaxPassphraseWords) {
        settings().SetPassphraseWords(static_cast<int>(value));
    } else {
        Warn(ToQ(FormatText(Text(TextId::PassphraseWordsRange),
                            {ToU16(MinPassphraseWords), ToU16(MaxPassphraseWords)})));
        value = settings().GetPassphraseOptions().words;
    }
    cbxPassphraseWords->setEditText(QString::number(value));
}

void PassphrasePage::PassphraseCaseClick() {
    settings().SavePassphraseCase(static_cast<PassphraseCase>(Options().wordCase));
}

void PassphrasePage::chkPassphraseDigitClick() {
    settings().SavePassphraseDigit(chkPassphraseDigit->isChecked());
}

// The box holds one character: a character typed beside the present one replaces it.
void PassphrasePage::edtPassphraseSeparatorEdited(const QString& text) {
    std::u16string separator = FromQ(text);
    if (!IsPassphraseSeparator(separator)) {
        const auto cursor = static_cast<std::size_t>(edtPassphraseSeparator->cursorPosition());
        std::size_t start = cursor > 0 ? cursor - 1 : 0;
        if (start > 0 && start < separator.size() && separator[start] >= 0xDC00 && separator[start] <= 0xDFFF)
            --start;
        int units = 1;
        CharacterAt(separator, start, units);
        separator = separator.substr(start, static_cast<std::size_t>(units));
        edtPassphraseSeparator->setText(ToQ(separator));
    }
    settings().SavePassphraseSeparator(separator);
}

}  // namespace kw
