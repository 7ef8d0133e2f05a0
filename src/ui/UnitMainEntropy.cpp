// The entropy of one password of the shown configuration, in the status bar's right part.
#include <cmath>
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>

#include "engine/Entropy.h"
#include "support/Error.h"
#include "support/MessageIds.h"
#include "support/StringHelpers.h"
#include "ui/Fonts.h"
#include "ui/PageList.h"
#include "ui/QtText.h"
#include "ui/UnitMain.h"

namespace kw {

void TfrmMain::CreateEntropyField() {
    lblEntropy = new QLabel(StatusBar);
    lblEntropy->setFont(TahomaFont(11));
    lblEntropy->setContentsMargins(4, 0, 4, 0);
    StatusBar->addPermanentWidget(lblEntropy);

    auto update = [this] { Guard([this] { UpdateEntropy(); }); };
    for (QCheckBox* box : {chkUseLowCase, chkUseUpCase, chkUseDigits, chkUseSpecial, chkExcludeSymbolsSimple,
                           chkShuffle, chkExcludeSymbolsPattern, chkUseSubstitution, chkPassphraseDigit})
        connect(box, &QCheckBox::toggled, this, update);
    for (QRadioButton* button :
         {radLowerCase, radUpperCase, radMixedCase, radSubstitutionSingle, radSubstitutionMulti,
          radPassphraseLower, radPassphraseTitle, radPassphraseUpper})
        connect(button, &QRadioButton::toggled, this, update);
    for (QLineEdit* edit :
         {edtExcludeSymbolsSimple, edtPattern, edtExcludeSymbolsPattern, edtPassphraseSeparator})
        connect(edit, &QLineEdit::textChanged, this, update);
    for (QComboBox* box : {cbxSimplePasswordLength, cbxPronounPasswordLength, cbxPassphraseWords})
        connect(box, &QComboBox::currentTextChanged, this, update);
    connect(cbxPswListProfile, &QComboBox::currentIndexChanged, this, update);
    connect(lvPages, &TPageList::PageSelected, this, update);
}

std::optional<EntropyResult> TfrmMain::ShownEntropy() const {
    int method = SelectedPage();
    if (method == PageList) method = cbxPswListProfile->currentIndex();
    switch (method) {
        case PageSimple: {
            const SimpleOptions options = SimplePageOptions();
            if (!options.length) return std::nullopt;
            return EntropyOf(SimplePageConfig());
        }
        case PagePattern: {
            const PatternOptions options = PatternPageOptions();
            return EntropyOfPattern(options.pattern, ActiveExclusion(options), options.shuffle);
        }
        case PagePronounceable: {
            const PronounceableOptions options = PronounceablePageOptions();
            if (!options.length) return std::nullopt;
            return EntropyOfPronounceable(*options.length, options.caseMode, options.substitution,
                                          options.multiSubstitution);
        }
        case PagePassphrase: {
            if (!ParseDecimalInt(FromQ(cbxPassphraseWords->currentText()))) return std::nullopt;
            return EntropyOfPassphrase(PassphrasePageOptions());
        }
        default:
            return std::nullopt;
    }
}

void TfrmMain::UpdateEntropy() {
    if (!lblEntropy) return;
    const std::optional<EntropyResult> entropy = ShownEntropy();
    if (!entropy) {
        lblEntropy->clear();
        lblEntropy->setAccessibleName(QString());
        return;
    }
    // A lower bound is rounded down, so that it stays one.
    const double tenths = entropy->shannon * 10.0;
    const double bits = (entropy->exact ? std::round(tenths) : std::floor(tenths)) / 10.0;
    const std::u16string figure = FromQ(QString::number(bits, 'f', 1));
    const std::u16string format = entropy->exact
                                      ? language.GetString(TextId::EntropyExact, u"\u2248 %s bits")
                                      : language.GetString(TextId::EntropyLowerBound, u"\u2265 %s bits");
    const QString text = ToQ(FormatText(format, {figure}));
    lblEntropy->setText(text);
    lblEntropy->setAccessibleName(text);
}

}  // namespace kw
