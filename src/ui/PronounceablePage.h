#pragma once

#include "support/PronounceableCase.h"
#include "ui/WindowPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace kw {

// Words built from English letter-trigram weights, in a letter case, with or without look-alikes.
class PronounceablePage final : public PasswordPage {
    Q_OBJECT
public:
    PronounceablePage(PageServices& services, QWidget* parent);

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
    void LengthCheck();
    // The checked case button; none checked is an internal error.
    PronounceableCase CheckedCaseMode() const;
    void CaseModeClick();
    void chkUseSubstitutionClick();
    void SubstitutionMethodClick();

    QLabel* pnlPronounceableDescr;
    QGroupBox* gbxPronounParam;
    QLabel* lblPronounPasswordLength;
    QComboBox* cbxPronounPasswordLength;
    QRadioButton* radLowerCase;
    QRadioButton* radUpperCase;
    QRadioButton* radMixedCase;
    QCheckBox* chkUseSubstitution;
    QWidget* pnlSubstitutionMethod;
    QRadioButton* radSubstitutionSingle;
    QRadioButton* radSubstitutionMulti;
};

}  // namespace kw
