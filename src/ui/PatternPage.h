#pragma once

#include "settings/SettingsProfiles.h"
#include "ui/WindowPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kw {

// A pattern of the placeholder language, with named profiles that store a pattern and its options.
class PatternPage final : public PasswordPage, private PatternPageView {
    Q_OBJECT
public:
    PatternPage(PageServices& services, QWidget* parent);
    ~PatternPage() override;

    int NameId() const override;
    void ApplySettings() override;
    std::optional<MethodRequest> Request() const override;
    // The profile of a row of the profile box; row 0 is the built-in default profile.
    const PatternProfile* ProfileAt(int row) const { return profileBox_.Profile(row); }

protected:
    void ApplyAccessibleNames() override;

private:
    // What the profile rules need of the page.
    void ShowWarning(const std::u16string& text) override;
    bool AskConfirmation(const std::u16string& text) override;
    void FocusProfileBox() override;
    void ProfileRowsChanged(const ProfileBox& box) override;
    void LoadProfile(const PatternProfile& profile) override;

    PatternOptions Options() const;
    void cbxPatternProfileSelect();
    void btnSaveProfileClick();
    void btnDeleteProfileClick();
    void chkExcludeSymbolsPatternClick();
    void btnPatternDefaultExclusiveClick();
    void btnPatternHelpClick();

    ProfileBox profileBox_;
    QLabel* pnlPatternDescr;
    QGroupBox* gbxPatternParam;
    QLabel* lblPatternProfile;
    QComboBox* cbxPatternProfile;
    QToolButton* btnSaveProfile;
    QToolButton* btnDeleteProfile;
    QLabel* lblPattern;
    QLineEdit* edtPattern;
    QToolButton* btnPatternHelp;
    QCheckBox* chkShuffle;
    QCheckBox* chkExcludeSymbolsPattern;
    QLineEdit* edtExcludeSymbolsPattern;
    QToolButton* btnPatternDefaultExclusive;
};

}  // namespace kw
