#pragma once

#include <optional>
#include <string>

#include "ui/WindowPage.h"

class QCompleter;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace kw {

struct SiteRulesEntry;

// Passwords a web site accepts: its address finds its rules in the site table (or the user's own rules
// for it, remembered in [SITE RULES]), the length stays within their limits.
class SitePage final : public PasswordPage {
    Q_OBJECT
public:
    SitePage(PageServices& services, QWidget* parent);

    int NameId() const override;
    void ApplySettings() override;
    std::optional<MethodRequest> Request() const override;
    void PageShown() override;
    // The page says so when even the longest password the rules allow stays under this.
    static constexpr double WeakBits = 80;

protected:
    void TextsApplied() override;
    void ApplyAccessibleNames() override;

private:
    // The host the rules are remembered under: the table's entry, else the host typed.
    std::u16string RulesHost() const;
    void ShowRulesOf(const QString& address);
    void edtSiteHostEdited(const QString& text);
    void edtSiteRulesChanged();
    void btnSiteRulesResetClick();
    void sedSiteLengthChanged(int length);
    // Length limits, the reset button and the warning after the rules changed.
    void RulesChanged();
    void PlaceControls();

    QLabel* pnlSiteDescr;
    QGroupBox* gbxSiteParam;
    QLabel* lblSiteHost;
    QLineEdit* edtSiteHost;
    QCompleter* hostCompleter_;
    QLabel* lblSiteRules;
    QPlainTextEdit* edtSiteRules;
    QToolButton* btnSiteRulesReset;
    QLabel* lblSiteLength;
    QSpinBox* sedSiteLength;
    QLabel* lblSiteLimits;
    QLabel* lblSiteWarning;
    QLabel* lblSiteLeftOut;  // the space or non-ASCII characters the rules name but no password holds

    const SiteRulesEntry* entry_ = nullptr;  // the table's entry for the address typed
    RequestVerdict shownVerdict_;            // of the rules, length and host the page shows
    bool filling_ = false;                   // the page itself changes the controls
};

}  // namespace kw
