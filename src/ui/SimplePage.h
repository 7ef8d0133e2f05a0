/*
 * Declares the page that turns a length, four character classes and an optional exclusion into a
 * password request. ApplySettings fills the controls, the click and change handlers store edits,
 * and Request reads the controls directly.
 */
#pragma once

#include "ui/WindowPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kw {

// A length and the character classes to draw from, less the excluded characters.
class SimplePage final : public PasswordPage {
    Q_OBJECT
public:
    SimplePage(PageServices& services, QWidget* parent);

    int NameId() const override;
    void ApplySettings() override;
    void SaveFields() override;
    // Empty when the length box does not hold a number.
    std::optional<MethodRequest> Request() const override;
    void CheckFields() override;

protected:
    void TextsApplied() override;
    void ApplyAccessibleNames() override;
    void FieldLeft(QObject* field) override;

private:
    // Reached from both CheckFields and FieldLeft.
    void LengthCheck();
    void ClassesClick();
    void chkExcludeSymbolsSimpleClick();
    void edtExcludeSymbolsSimpleChange();
    void btnSimpleDefaultExclusiveClick();

    // The widgets get a parent when created, and Qt deletes them with it.
    QLabel* pnlSimpleDescr;
    QGroupBox* gbxSimpleParam;
    QLabel* lblSimplePasswordLength;
    QComboBox* cbxSimplePasswordLength;
    QCheckBox* chkUseLowCase;
    QCheckBox* chkUseUpCase;
    QCheckBox* chkUseDigits;
    QCheckBox* chkUseSpecial;
    QCheckBox* chkExcludeSymbolsSimple;
    QLineEdit* edtExcludeSymbolsSimple;
    QToolButton* btnSimpleDefaultExclusive;
};

}  // namespace kw
