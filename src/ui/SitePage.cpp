// The Site page: [SITE] and [SITE RULES] of the settings file.
#include "ui/SitePage.h"

#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStringList>
#include <QToolButton>

#include "engine/SiteRulesRequest.h"
#include "engine/SiteRulesTable.h"
#include "settings/Settings.h"
#include "support/MessageIds.h"
#include "support/StringHelpers.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/PageLayout.h"
#include "ui/QtText.h"

namespace kw {

namespace {

constexpr int Right = Layout::InnerWidth - 9;  // the right edge of the group's controls

// Collects the hosts of the built-in rules table as suggestions for the site box. Other hosts can
// still be typed.
QStringList TableHosts() {
    QStringList hosts;
    for (const SiteRulesEntry& entry : SiteRulesEntries()) hosts.append(ToQ(entry.host));
    return hosts;
}

}  // namespace

SitePage::SitePage(PageServices& services, QWidget* parent) : PasswordPage(services, parent) {
    pnlSiteDescr = MakeHeader(this, "Password a web site accepts");
    gbxSiteParam = MakeGroup(this, "Parameters", Layout::ParamTop, Layout::ParamHeight);
    lblSiteHost = MakeLabel(gbxSiteParam, "Site:", 9, 24);
    edtSiteHost = MakeEdit(gbxSiteParam, "Address or host name of the web site", 0, 21, 100);
    hostCompleter_ = new QCompleter(TableHosts(), this);
    hostCompleter_->setCaseSensitivity(Qt::CaseInsensitive);
    // Matches anywhere in the host, not just at its start: "ample" also offers example.com.
    hostCompleter_->setFilterMode(Qt::MatchContains);
    hostCompleter_->setMaxVisibleItems(10);
    edtSiteHost->setCompleter(hostCompleter_);
    lblSiteRules = MakeLabel(gbxSiteParam, "Password rules:", 9, 50);
    edtSiteRules = new QPlainTextEdit(gbxSiteParam);
    // The field ends at Right - 26 and the reset button starts at Right - 22, which leaves a gap
    // of 4 between them.
    edtSiteRules->setGeometry(9, 68, Right - 9 - 26, 58);
    // Tab moves on to the next control instead of typing a tab into the rules.
    edtSiteRules->setTabChangesFocus(true);
    edtSiteRules->setFont(CourierFont(11, false));
    edtSiteRules->setStatusTip(
        QStringLiteral("The site's password rules; your changes are remembered for this site"));
    btnSiteRulesReset = MakeFlatButton(gbxSiteParam, LoadIcon("reset-default"),
                                       "Restore the site's own rules", Right - 22, 67);
    lblSiteLength = MakeLabel(gbxSiteParam, "Password length:", 9, 136);
    sedSiteLength = new QSpinBox(gbxSiteParam);
    sedSiteLength->setGeometry(0, 133, 56, 21);
    sedSiteLength->setStatusTip(QStringLiteral("Password length within the site's limits"));
    lblSiteLimits = MakeLabel(gbxSiteParam, "", 0, 136);
    lblSiteWarning = new QLabel(gbxSiteParam);
    lblSiteWarning->setGeometry(9, 158, Right - 9, 28);
    lblSiteWarning->setWordWrap(true);
    lblSiteWarning->setText(QStringLiteral("The site's limits keep this password under 80 bits."));
    QPalette warning = lblSiteWarning->palette();
    warning.setColor(QPalette::WindowText, QColor(164, 0, 0));  // Tango Scarlet Red 3
    lblSiteWarning->setPalette(warning);
    lblSiteWarning->hide();
    // In the warning's place, which wins when both apply: the characters the rules allow but no
    // password holds.
    lblSiteLeftOut = new QLabel(gbxSiteParam);
    lblSiteLeftOut->setGeometry(9, 158, Right - 9, 28);
    lblSiteLeftOut->setWordWrap(true);
    lblSiteLeftOut->hide();

    KW_NAME(pnlSiteDescr);
    KW_NAME(gbxSiteParam);
    KW_NAME(lblSiteHost);
    KW_NAME(edtSiteHost);
    KW_NAME(lblSiteRules);
    KW_NAME(edtSiteRules);
    KW_NAME(btnSiteRulesReset);
    KW_NAME(lblSiteLength);
    KW_NAME(sedSiteLength);
    KW_NAME(lblSiteLimits);
    KW_NAME(lblSiteWarning);
    KW_NAME(lblSiteLeftOut);
    SetHeader(pnlSiteDescr);

    using B = TextBinding;
    Bind({
        {pnlSiteDescr, B::Caption, TextId::SiteDescription},
        {gbxSiteParam, B::Title, TextId::Parameters},
        {lblSiteHost, B::Caption, TextId::SiteHost},
        {edtSiteHost, B::StatusTip, TextId::SiteHostHint},
        {lblSiteRules, B::Caption, TextId::SiteRules},
        {edtSiteRules, B::StatusTip, TextId::SiteRulesHint},
        {btnSiteRulesReset, B::StatusTip, TextId::SiteRulesResetHint},
        {btnSiteRulesReset, B::AccessibleName, TextId::SiteRulesResetHint},
        {lblSiteLength, B::Caption, TextId::SiteLength},
        {sedSiteLength, B::StatusTip, TextId::SiteLengthHint},
        {lblSiteWarning, B::Caption, TextId::SiteUnder80Bits},
        {lblSiteWarning, B::AccessibleName, TextId::SiteUnder80Bits},
    });

    // textEdited is emitted for typing but not for setText, so filling the box in ApplySettings
    // does not store the host again or clear the saved length.
    connect(edtSiteHost, &QLineEdit::textEdited, this, Guarded(this, &SitePage::edtSiteHostEdited));
    // A host picked from the completion list is not an edit of the box.
    connect(hostCompleter_, qOverload<const QString&>(&QCompleter::activated), this,
            Guarded(this, &SitePage::edtSiteHostEdited));
    // This signal and the spin box's valueChanged also fire for changes made by code. The filling_
    // flag marks those, and both handlers return at once while it is set.
    connect(edtSiteRules, &QPlainTextEdit::textChanged, this, Guarded(this, &SitePage::edtSiteRulesChanged));
    connect(btnSiteRulesReset, &QToolButton::clicked, this, Guarded(this, &SitePage::btnSiteRulesResetClick));
    connect(sedSiteLength, qOverload<int>(&QSpinBox::valueChanged), this,
            Guarded(this, &SitePage::sedSiteLengthChanged));
    ReportChanges({edtSiteHost, sedSiteLength});
    // Slots run in the order they were connected, so edtSiteRulesChanged has stored the rules and
    // renewed the verdict before OptionsChanged goes out.
    connect(edtSiteRules, &QPlainTextEdit::textChanged, this, [this] { emit OptionsChanged(); });
    PlaceControls();
}

int SitePage::NameId() const {
    return TextId::SitePage;
}

// The host comes first, then its rules, and the saved length last, because ShowRulesOf puts the
// rules' preferred length into the box. A saved length of 0 means no choice by the user and leaves
// the preferred one.
void SitePage::ApplySettings() {
    const QString host = ToQ(settings().GetSiteHost());
    edtSiteHost->setText(host);
    ShowRulesOf(host);
    if (const int length = settings().GetSiteLength(); length > 0 && sedSiteLength->isEnabled()) {
        filling_ = true;
        sedSiteLength->setValue(length);
        filling_ = false;
    }
}

// The key under which the user's own rules are kept. If the address matches a table entry, that
// entry's host is used, so different addresses that lead to the same entry share one set of rules.
std::u16string SitePage::RulesHost() const {
    return entry_ ? std::u16string(entry_->host) : HostOf(FromQ(edtSiteHost->text().trimmed()));
}

std::optional<MethodRequest> SitePage::Request() const {
    SiteRulesConfig config;
    config.host = RulesHost();
    const QString rules = edtSiteRules->toPlainText();
    // Blank text, spaces and line breaks included, leaves the rules unset in the request.
    if (!rules.trimmed().isEmpty()) config.rules = FromQ(rules);
    // The box is disabled when the rules give no range of lengths; 0 then stands for no chosen
    // length.
    config.length = sedSiteLength->isEnabled() ? sedSiteLength->value() : 0;
    return SiteRulesRequest(std::move(config));
}

void SitePage::TextsApplied() {
    PlaceControls();
    // The limits and the left-out characters are composed here from translated patterns rather
    // than bound to a message id, so they must be built again in the new language.
    RulesChanged();
}

void SitePage::ApplyAccessibleNames() {
    NameByLabel(lblSiteHost, edtSiteHost);
    NameByLabel(lblSiteRules, edtSiteRules);
    NameByLabel(lblSiteLength, sedSiteLength);
}

void SitePage::PlaceControls() {
    // The label's width decides where the host box starts; only then can its width be stretched to
    // the right edge. The limits likewise follow the length box by 6 once that has been placed.
    PlaceLengthBox(lblSiteHost, edtSiteHost);
    edtSiteHost->resize(Right - edtSiteHost->x(), edtSiteHost->height());
    PlaceLengthBox(lblSiteLength, sedSiteLength);
    lblSiteLimits->move(sedSiteLength->x() + sedSiteLength->width() + 6, lblSiteLimits->y());
}

// The user's own rules for the host win over the table's.
void SitePage::ShowRulesOf(const QString& address) {
    // entry_ has to be set before RulesHost is called, since that reads it; otherwise the rules of
    // the former host would be looked up.
    entry_ = FindSiteRules(FromQ(address.trimmed()));
    std::optional<std::u16string> rules = settings().GetOwnSiteRules(RulesHost());
    if (!rules && entry_) rules = std::u16string(entry_->rules);
    // Without the flag, edtSiteRulesChanged would take this text for an edit by the user and save
    // it.
    filling_ = true;
    edtSiteRules->setPlainText(ToQ(rules.value_or(u"")));
    filling_ = false;
    // Renews shownVerdict_ and the range of the length box. Both are needed below: under the old
    // range the new preferred length could be clamped.
    RulesChanged();
    // The preferred length of the new rules.
    if (sedSiteLength->isEnabled()) {
        // Raised again because RulesChanged lowers the flag before it returns.
        filling_ = true;
        sedSiteLength->setValue(shownVerdict_.lengths.preferred);
        filling_ = false;
    }
}

void SitePage::edtSiteHostEdited(const QString& text) {
    settings().SaveSiteHost(FromQ(text.trimmed()));
    ShowRulesOf(text);
    // A length chosen for the former host does not carry over; 0 lets the new rules' preferred
    // length apply at the next start.
    settings().SaveSiteLength(0);
    emit OptionsChanged();
}

void SitePage::edtSiteRulesChanged() {
    if (filling_) return;
    const std::u16string rules = FromQ(edtSiteRules->toPlainText());
    // The table's own text is no rule of the user's.
    const bool own = !entry_ || rules != entry_->rules;
    // Text equal to the table's is saved as empty, just as the reset button does, so typing the
    // original rules back ends the user's own version.
    settings().SaveOwnSiteRules(RulesHost(), own ? std::u16string_view(rules) : std::u16string_view());
    RulesChanged();
}

void SitePage::btnSiteRulesResetClick() {
    // Must come before ShowRulesOf, which would otherwise find the user's rules again and show
    // them.
    settings().SaveOwnSiteRules(RulesHost(), u"");
    ShowRulesOf(edtSiteHost->text());
    emit OptionsChanged();
}

void SitePage::sedSiteLengthChanged(int length) {
    if (filling_) return;
    settings().SaveSiteLength(length);
    RulesChanged();
}

// Brings everything that depends on the rules into line with the current fields: reset button,
// length range, limits, warnings and the window's message. It saves nothing, so it can be called
// whenever the display may be out of date.
void SitePage::RulesChanged() {
    // A reset makes sense only if the table has rules for this host and the shown text differs
    // from them.
    btnSiteRulesReset->setEnabled(entry_ && edtSiteRules->toPlainText() != ToQ(entry_->rules));
    const std::optional<MethodRequest> request = Request();
    if (!request) return;  // a Site page always has one
    shownVerdict_ = request->Verdict();
    const std::optional<SizeRange> sizes = request->Sizes();
    filling_ = true;
    if (sizes) {
        // Rules that come back after none: their preferred length.
        const int wanted = sedSiteLength->isEnabled() ? sedSiteLength->value() : 0;
        // wanted is read before this call because setRange clamps the value. With 20 in the box
        // and new limits of 8 to 16 the box would turn to 16 by itself; the saved 20 shows that
        // the old length does not fit, and the preferred one is taken.
        sedSiteLength->setRange(sizes->min, sizes->max);
        sedSiteLength->setValue(wanted < sizes->min || wanted > sizes->max ? shownVerdict_.lengths.preferred
                                                                           : wanted);
        sedSiteLength->setEnabled(true);
        SetLabel(lblSiteLimits,
                 ToQ(FormatText(FromQ(T(TextId::SiteLimits)), {ToU16(sizes->min), ToU16(sizes->max)})));
    } else {
        // No range means no usable length, and the disabled state is what Request and ShowRulesOf
        // test for.
        sedSiteLength->setEnabled(false);
        lblSiteLimits->clear();
    }
    filling_ = false;
    // Even the longest password the rules allow is weak. The search stops at the first length that is
    // strong enough, which keeps it short for rules without a low maxlength.
    const bool weak =
        sizes && shownVerdict_.reason == NothingToDraw::None && !request->SmallestSizeFor(WeakBits);
    // The test asks for the smallest size that reaches WeakBits; no answer means that no allowed
    // length does. If nothing can be drawn at all, the verdict's reason says so and this warning
    // stays hidden.
    lblSiteWarning->setVisible(weak);
    QStringList leftOut;
    if (shownVerdict_.spaceLeftOut) leftOut.append(T(TextId::SiteSpaceLeftOut));
    if (!shownVerdict_.nonAsciiLeftOut.empty())
        leftOut.append(
            ToQ(FormatText(FromQ(T(TextId::SiteNonAsciiLeftOut)), {shownVerdict_.nonAsciiLeftOut})));
    lblSiteLeftOut->setText(leftOut.join(QLatin1Char(' ')));
    lblSiteLeftOut->setAccessibleName(lblSiteLeftOut->text());
    // Both labels occupy the same place, so this one gives way to the weakness warning.
    lblSiteLeftOut->setVisible(!weak && !leftOut.isEmpty());
    // A hidden page keeps its verdict to itself, since the message area belongs to the window;
    // PageShown reports it once the page appears.
    if (isVisible()) services_.ShowNothingToDraw(shownVerdict_);
}

void SitePage::PageShown() {
    RulesChanged();
}

}  // namespace kw
