#pragma once

#include "support/PassphraseOptions.h"
#include "ui/WindowPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kw {

// Random words, a separator between them, a letter case and perhaps a digit.
class PassphrasePage final : public PasswordPage {
    Q_OBJECT
public:
    PassphrasePage(PageServices& services, QWidget* parent);

    int NameId() const override;
    void ApplySettings() override;
    void SaveFields() override;
    std::optional<MethodRequest> Request() const override;
    void CheckFields() override;

protected:
    void TextsApplied() override;
    void ApplyAccessibleNames() override;
    void FieldLeft(QObject* field) override;

private:
    PassphraseOptions Options() const;
    void WordsCheck();
    void PassphraseCaseClick();
    void chkPassphraseDigitClick();
    void edtPassphraseSeparatorEdited(const QString& text);

    QLabel* pnlPassphraseDescr;
    QGroupBox* gbxPassphraseParam;
    QLabel* lblPassphraseWords;
    QComboBox* cbxPassphraseWords;
    QLabel* lblPassphraseSeparator;
    QLineEdit* edtPassphraseSeparator;
    QRadioButton* radPassphraseLower;
    QRadioButton* radPassphraseTitle;
    QRadioButton* radPassphraseUpper;
    QCheckBox* chkPassphraseDigit;
};

}  // namespace kw
