// The Site page: a site's rules from its address, the user's own rules kept, the warning under 80 bits,
// and the List page's fifth method.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>

#include "WindowFixture.h"
#include "engine/SitePasswords.h"
#include "engine/SiteRulesTable.h"
#include "ui/LinesView.h"
#include "ui/PageList.h"
#include "ui/QtText.h"

namespace kw::test {
namespace {

void ShowSitePage(TfrmMain& w) {
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageSite);
    QApplication::processEvents();
}

void TypeHost(TfrmMain& w, const QString& address) {
    Ui(w).edtSiteHost->setFocus(Qt::TabFocusReason);
    Ui(w).edtSiteHost->selectAll();
    QTest::keyClicks(Ui(w).edtSiteHost, address);
    QApplication::processEvents();
}

// apple.com: minlength 8, maxlength 63, one lower-case letter, one upper-case letter and one digit.
bool AppleAccepts(const QString& password) {
    return QRegularExpression(QStringLiteral("^[!-~]{8,63}$")).match(password).hasMatch() &&
           password.contains(QRegularExpression(QStringLiteral("[a-z]"))) &&
           password.contains(QRegularExpression(QStringLiteral("[A-Z]"))) &&
           password.contains(QRegularExpression(QStringLiteral("[0-9]")));
}

TEST_F(WindowTest, SitePageMakesPasswordsTheSiteAccepts) {
    TfrmMain& w = Open();
    ShowSitePage(w);
    EXPECT_TRUE(Ui(w).gbxPassword->isVisibleTo(&w));
    TypeHost(w, QStringLiteral("https://WWW.Apple.com/account"));
    EXPECT_EQ(Ui(w).edtSiteRules->toPlainText(), ToQ(FindSiteRules(u"apple.com")->rules));
    EXPECT_EQ(Ui(w).sedSiteLength->value(), 20);
    EXPECT_EQ(Ui(w).sedSiteLength->minimum(), 8);
    EXPECT_EQ(Ui(w).sedSiteLength->maximum(), 63);
    EXPECT_EQ(Ui(w).lblSiteLimits->text(), QStringLiteral("8 to 63"));
    EXPECT_FALSE(Ui(w).lblSiteWarning->isVisible());
    EXPECT_FALSE(Ui(w).btnSiteRulesReset->isEnabled());
    // No figure before a password is shown; then the figure is that password's.
    EXPECT_EQ(Ui(w).lblEntropy->text(), QString());
    for (int i = 0; i < 20; ++i) {
        Ui(w).btnGenerate->click();
        EXPECT_EQ(Ui(w).lblEntropy->text(), QStringLiteral("≈ 130.9 bits"));
        EXPECT_EQ(Ui(w).edtPassword->text().size(), 20);
        EXPECT_TRUE(AppleAccepts(Ui(w).edtPassword->text())) << Ui(w).edtPassword->text().toStdString();
    }
    Ui(w).sedSiteLength->setValue(12);
    // One Generate counts the rules' passwords once, for its reason, password and figure together.
    const std::uint64_t counts = SitePasswords::CountsMade();
    Ui(w).btnGenerate->click();
    EXPECT_EQ(SitePasswords::CountsMade() - counts, 1u);
    EXPECT_EQ(Ui(w).edtPassword->text().size(), 12);

    // The site's limits keep every password under 80 bits: the page says so.
    TypeHost(w, QStringLiteral("aeon.co.jp"));
    EXPECT_EQ(Ui(w).sedSiteLength->maximum(), 8);
    EXPECT_TRUE(Ui(w).lblSiteWarning->isVisible());
    EXPECT_EQ(Ui(w).lblSiteWarning->text(),
              QStringLiteral("The site's limits keep this password under 80 bits."));
    Ui(w).btnGenerate->click();
    EXPECT_EQ(Ui(w).lblEntropy->text(), QStringLiteral("≈ 49.6 bits"));
    // Rules of the user's that allow more take it away.
    Ui(w).edtSiteRules->setPlainText(QStringLiteral("minlength: 8; maxlength: 32; required: digit;"));
    EXPECT_FALSE(Ui(w).lblSiteWarning->isVisible());
    EXPECT_TRUE(Ui(w).btnSiteRulesReset->isEnabled());
    Ui(w).btnSiteRulesReset->click();
    EXPECT_TRUE(Ui(w).lblSiteWarning->isVisible());

    // Characters the rules name but no password holds are said in the warning's place, in the
    // interface language, and go with them.
    Ui(w).edtSiteRules->setPlainText(QStringLiteral("minlength: 16; required: [ab \u00a7], digit"));
    EXPECT_TRUE(Ui(w).lblSiteLeftOut->isVisible());
    EXPECT_EQ(Ui(w).lblSiteLeftOut->text(), QStringLiteral("The space is never drawn: sites trim it. "
                                                           "Not ASCII, never drawn: \u00a7"));
    EXPECT_EQ(Ui(w).lblSiteLeftOut->accessibleName(), Ui(w).lblSiteLeftOut->text());
    Ui(w).edtSiteRules->setPlainText(QStringLiteral("minlength: 16; required: [ab], digit"));
    EXPECT_FALSE(Ui(w).lblSiteLeftOut->isVisible());
    // A set of the space alone allows it: nothing is left out.
    Ui(w).edtSiteRules->setPlainText(QStringLiteral("minlength: 16; required: [ ], digit"));
    EXPECT_FALSE(Ui(w).lblSiteLeftOut->isVisible());
    Ui(w).btnSiteRulesReset->click();

    // An unknown host, and a slip in the rules, are said in the status bar and make nothing.
    TypeHost(w, QStringLiteral("no-such-site.invalid"));
    EXPECT_EQ(Ui(w).edtSiteRules->toPlainText(), QString());
    EXPECT_FALSE(Ui(w).sedSiteLength->isEnabled());
    Ui(w).btnGenerate->click();
    EXPECT_EQ(Ui(w).edtPassword->text(), QString());
    EXPECT_EQ(Ui(w).StatusBar->currentMessage(),
              QStringLiteral("No rules are known for this site: type them in."));
    Ui(w).edtSiteRules->setPlainText(QStringLiteral("minlength: 8; requird: digit"));
    Ui(w).btnGenerate->click();
    EXPECT_EQ(Ui(w).edtPassword->text(), QString());
    EXPECT_EQ(Ui(w).StatusBar->currentMessage(), QStringLiteral("The rules have an error at position 15."));
    Ui(w).edtSiteRules->setPlainText(QStringLiteral("minlength: 8; required: digit"));
    Ui(w).btnGenerate->click();
    EXPECT_EQ(Ui(w).StatusBar->currentMessage(), QString());
    EXPECT_EQ(Ui(w).edtPassword->text().size(), 20);
}

TEST_F(WindowTest, SitePageKeepsTheUsersOwnRulesAcrossARestart) {
    const QString own = QStringLiteral("minlength: 10; maxlength: 10; required: digit; allowed: digit");
    {
        TfrmMain& w = Open();
        ShowSitePage(w);
        TypeHost(w, QStringLiteral("apple.com"));
        Ui(w).edtSiteRules->setFocus(Qt::TabFocusReason);
        Ui(w).edtSiteRules->selectAll();
        QTest::keyClicks(Ui(w).edtSiteRules, own);
        CloseAndDestroy();
    }
    EXPECT_EQ(IniValue(QStringLiteral("SITE"), QStringLiteral("Host")), QStringLiteral("apple.com"));
    EXPECT_EQ(IniValue(QStringLiteral("SITE RULES"), QStringLiteral("apple.com")), own);
    {
        TfrmMain& w = Open();
        ShowSitePage(w);
        EXPECT_EQ(Ui(w).edtSiteHost->text(), QStringLiteral("apple.com"));
        EXPECT_EQ(Ui(w).edtSiteRules->toPlainText(), own);
        EXPECT_EQ(Ui(w).sedSiteLength->value(), 10);
        Ui(w).btnGenerate->click();
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^[0-9]{10}$")).match(Ui(w).edtPassword->text()).hasMatch())
            << Ui(w).edtPassword->text().toStdString();
        // Another host shows its own rules; back at apple.com the user's are there again.
        TypeHost(w, QStringLiteral("aeon.co.jp"));
        EXPECT_EQ(Ui(w).edtSiteRules->toPlainText(), ToQ(FindSiteRules(u"aeon.co.jp")->rules));
        TypeHost(w, QStringLiteral("apple.com"));
        EXPECT_EQ(Ui(w).edtSiteRules->toPlainText(), own);
        // Restoring the site's rules forgets the user's.
        Ui(w).btnSiteRulesReset->click();
        EXPECT_EQ(Ui(w).edtSiteRules->toPlainText(), ToQ(FindSiteRules(u"apple.com")->rules));
        CloseAndDestroy();
    }
    EXPECT_EQ(IniValue(QStringLiteral("SITE RULES"), QStringLiteral("apple.com")), QString());
}

TEST_F(WindowTest, ListPageMakesSitePasswordsAsItsFifthMethod) {
    TfrmMain& w = Open();
    ShowSitePage(w);
    TypeHost(w, QStringLiteral("apple.com"));
    Ui(w).sedSiteLength->setValue(16);
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageList);
    ASSERT_EQ(Ui(w).cbxPswListProfile->count(), 5);
    EXPECT_EQ(Ui(w).cbxPswListProfile->itemText(4), QStringLiteral("Site"));
    Ui(w).cbxPswListProfile->setCurrentIndex(4);
    emit Ui(w).cbxPswListProfile->activated(4);
    EXPECT_EQ(Ui(w).lblEntropy->text(), QStringLiteral("≈ 104.6 bits"));
    Ui(w).edtPswListCount->setText(QStringLiteral("30"));
    Ui(w).btnGenerateList->click();
    const QStringList lines = Ui(w).memPasswordsList->Text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 30);
    for (const QString& line : lines) {
        EXPECT_EQ(line.size(), 16);
        EXPECT_TRUE(AppleAccepts(line)) << line.toStdString();
    }
    CloseAndDestroy();
    EXPECT_EQ(IniValue(QStringLiteral("LIST"), QStringLiteral("Profile")), QStringLiteral("4"));
}

}  // namespace
}  // namespace kw::test
