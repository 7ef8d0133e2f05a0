// The help window: its addresses, the resources it serves, its stored geometry, and real page loads.
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "WindowFixture.h"
#include "support/Utils.h"
#include "ui/QtText.h"
#include "ui/UnitBrowserWindow.h"

namespace kw::test {
namespace {

constexpr int LoadTimeoutMs = 60000;

QUrl Res(const QString& name) {
    return QUrl(QStringLiteral("res:///opt/keywright/keywright/") + name);
}

// ---- resources as the scheme handler answers them

TEST(HelpResources, EveryLanguageHasItsPageAsXhtmlWithBom) {
    for (const char* id : {"0405", "0409", "040C", "0410", "0411", "0419", "0804", "0816"}) {
        const auto page = LookUpHelpResource(Res(QStringLiteral("Help_") + QLatin1String(id)));
        ASSERT_TRUE(page) << id;
        EXPECT_EQ(page->contentType, QByteArray("text/html")) << id;
        EXPECT_TRUE(page->bytes.startsWith("\xEF\xBB\xBF")) << id;
        EXPECT_TRUE(page->bytes.contains("-//W3C//DTD XHTML 1.0 Strict//EN")) << id;
        EXPECT_TRUE(page->bytes.contains("href=\"style_css\"")) << id;
        EXPECT_TRUE(page->bytes.contains("src=\"help_png\"")) << id;
        // The placeholder table carries the special symbols in full (escaped for XHTML).
        EXPECT_TRUE(page->bytes.contains("!\"#$%&amp;'()*+,-./:;&lt;=&gt;?@[\\]^_`{|}~")) << id;
        EXPECT_TRUE(page->bytes.contains("\\${\\a\\d\\p}[6]")) << id;
        EXPECT_TRUE(page->bytes.contains("Keywright")) << id;
    }
}

TEST(HelpResources, NamesCompareWithoutCaseAndTellTheirType) {
    struct Case {
        const char* name;
        const char* type;
    };
    for (const Case& c :
         {Case{"style_css", "text/css"}, Case{"STYLE_CSS", "text/css"}, Case{"help_png", "image/png"},
          Case{"Help_Png", "image/png"}, Case{"lock_png", "image/png"}, Case{"HELP_0411", "text/html"},
          Case{"help_040c", "text/html"}}) {
        const auto resource = LookUpHelpResource(Res(QLatin1String(c.name)));
        ASSERT_TRUE(resource) << c.name;
        EXPECT_EQ(resource->contentType, QByteArray(c.type)) << c.name;
    }
    EXPECT_TRUE(LookUpHelpResource(Res(QStringLiteral("help_png")))->bytes.startsWith("\x89PNG"));
    EXPECT_TRUE(LookUpHelpResource(Res(QStringLiteral("style_css")))->bytes.contains("url(lock_png)"));
}

TEST(HelpResources, MissingNamesAndOtherSchemesAreNotFound) {
    EXPECT_FALSE(LookUpHelpResource(Res(QStringLiteral("Help_0407"))));
    EXPECT_FALSE(LookUpHelpResource(Res(QStringLiteral(""))));
    EXPECT_FALSE(LookUpHelpResource(Res(QStringLiteral("1033"))));  // a LANG resource, not a help one
    EXPECT_FALSE(LookUpHelpResource(QUrl(QStringLiteral("https://keywright.example/style_css"))));
}

// ---- addresses

TEST_F(WindowTest, HelpAddressNamesThePageOfTheCurrentLanguage) {
    WriteIni(QStringLiteral("[MAIN]\r\nLanguage=1041\r\n"));
    Open();
    const QUrl url = HelpPageUrl();
    EXPECT_EQ(url.scheme(), QStringLiteral("res"));
    EXPECT_EQ(url, QUrl(ToQ(ResourceAddress(ExecutablePath(), u"Help_0411"))));
    EXPECT_TRUE(url.path().endsWith(QStringLiteral("/Help_0411")));
    EXPECT_TRUE(LookUpHelpResource(url));
}

TEST_F(WindowTest, DonationAddressCarriesProjectVersionAndLanguage) {
    WriteIni(QStringLiteral("[MAIN]\r\nLanguage=1049\r\n"));
    Open();
    const QUrlQuery query(DonationPageUrl());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("proj_id")), QStringLiteral("5"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("version")), QStringLiteral("1.0.5.0"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("lang_id")), QStringLiteral("1049"));
}

TEST_F(WindowTest, AboutLinksAreReachableByKeyboard) {
    TfrmMain& w = Open();
    for (QLabel* link : {Ui(w).lblAuthorUrl, Ui(w).lblAuthorEmail, Ui(w).lblIconsAuthorUrl}) {
        EXPECT_TRUE(link->textInteractionFlags().testFlag(Qt::LinksAccessibleByKeyboard));
        EXPECT_TRUE(link->focusPolicy() & Qt::TabFocus);
    }
}

// ---- the window

class BrowserTest : public WindowTest {
protected:
    void TearDown() override {
        if (TfrmBrowser* b = TfrmBrowser::Instance()) delete b;
        WindowTest::TearDown();
    }

    // Presses a button and waits for the page's document-complete; the window it opened or reused.
    TfrmBrowser* PressAndWait(QAbstractButton* button, bool* ok = nullptr) {
        const QPointer<TfrmBrowser> before = TfrmBrowser::Instance();
        button->click();
        TfrmBrowser* b = TfrmBrowser::Instance();
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        if (before) {
            EXPECT_EQ(b, before.data());
        }
        QSignalSpy done(b, &TfrmBrowser::DocumentComplete);
        EXPECT_TRUE(done.wait(LoadTimeoutMs));
        if (ok && !done.isEmpty()) *ok = done.takeFirst().at(0).toBool();
        return b;
    }

    QVariant Evaluate(TfrmBrowser* b, const QString& script) {
        QVariant result;
        bool finished = false;
        b->WB->page()->runJavaScript(script, [&](const QVariant& v) {
            result = v;
            finished = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, LoadTimeoutMs));
        return result;
    }

    QRect Desktop() const { return QGuiApplication::primaryScreen()->virtualGeometry(); }

    void CloseBrowser(TfrmBrowser* b) {
        const QPointer<TfrmBrowser> gone = b;
        b->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, 5000));
        EXPECT_EQ(TfrmBrowser::Instance(), nullptr);
    }
};

TEST_F(BrowserTest, HelpButtonLoadsTheStyledPageInAToolWindowCentredAt615x460) {
    TfrmMain& w = Open();
    EXPECT_EQ(TfrmBrowser::Instance(), nullptr);  // no engine before help is asked for
    bool ok = false;
    TfrmBrowser* b = PressAndWait(Ui(w).btnPatternHelp, &ok);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Help"));
    EXPECT_TRUE(b->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(b->size(), QSize(615, 460));
    EXPECT_EQ(b->pos(), QPoint(Desktop().x() + (Desktop().width() - 615) / 2,
                               Desktop().y() + (Desktop().height() - 460) / 2));
    EXPECT_TRUE(b->WB->url().path().endsWith(QStringLiteral("/Help_0409")));

    // The style sheet and both pictures came through the relative names.
    EXPECT_EQ(Evaluate(b, QStringLiteral("getComputedStyle(document.body).backgroundColor")).toString(),
              QStringLiteral("rgb(230, 230, 230)"));
    EXPECT_EQ(Evaluate(b, QStringLiteral("document.querySelector('h1 img').naturalWidth")).toInt(), 16);
    Evaluate(b, QStringLiteral("window.lock = new Image(); window.lock.src = 'lock_png'; 0"));
    int lockWidth = -1;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            lockWidth =
                Evaluate(b, QStringLiteral("window.lock.complete ? window.lock.naturalWidth : -1")).toInt();
            return lockWidth >= 0;
        },
        LoadTimeoutMs));
    EXPECT_EQ(lockWidth, 216);
    EXPECT_TRUE(Evaluate(b, QStringLiteral("getComputedStyle(document.body).backgroundImage"))
                    .toString()
                    .contains(QStringLiteral("lock_png")));
    // The page is not cut off: it keeps its scrolling.
    EXPECT_NE(Evaluate(b, QStringLiteral("getComputedStyle(document.body).overflowY")).toString(),
              QStringLiteral("hidden"));
    // The page has the focus after the load: a key scrolls it at once, without a click into it.
    QWidget* surface = b->WB->focusProxy();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->hasFocus());
    QTest::keyClick(surface, Qt::Key_End);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Evaluate(b, QStringLiteral("window.scrollY")).toInt() > 0; },
                                LoadTimeoutMs));
}

TEST_F(BrowserTest, DonationThenHelpReuseTheWindowAndSwapCaptionAndPage) {
    WriteIni(QStringLiteral("[MAIN]\r\nLanguage=1049\r\n"));
    TfrmMain& w = Open();
    TfrmBrowser* b = PressAndWait(Ui(w).btnDonate);  // no network here: the engine's error page is fine
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Пожертвование"));
    EXPECT_EQ(QUrlQuery(b->WB->url()).queryItemValue(QStringLiteral("lang_id")), QStringLiteral("1049"));

    bool ok = false;
    EXPECT_EQ(PressAndWait(Ui(w).btnPatternHelp, &ok), b);
    EXPECT_TRUE(ok);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Справка"));
    EXPECT_TRUE(b->WB->url().path().endsWith(QStringLiteral("/Help_0419")));
}

TEST_F(BrowserTest, AMissingResourceShowsTheEnginesErrorPage) {
    TfrmMain& w = Open();
    TfrmBrowser* b = PressAndWait(Ui(w).btnPatternHelp);
    ASSERT_NE(b, nullptr);
    QSignalSpy done(b, &TfrmBrowser::DocumentComplete);
    b->WB->load(QUrl(QStringLiteral("res:///opt/keywright/keywright/Help_0407")));
    ASSERT_TRUE(done.wait(LoadTimeoutMs));
    EXPECT_FALSE(done.takeFirst().at(0).toBool());
    EXPECT_TRUE(b->isVisible());
}

TEST_F(BrowserTest, GeometryIsStoredWhileNormalAndRestoredAtTheNextOpening) {
    TfrmMain& w = Open();
    TfrmBrowser* b = PressAndWait(Ui(w).btnPatternHelp);
    ASSERT_NE(b, nullptr);
    const ScreenRect desktop{Desktop().x(), Desktop().y(), Desktop().width(), Desktop().height()};
    b->move(40, 30);
    b->resize(500, 400);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.settings()->GetHelpWindowPlacement(desktop).width == 500; }));
    const HelpWindowPlacement stored = w.settings()->GetHelpWindowPlacement(desktop);
    EXPECT_EQ(stored.left, b->x());
    EXPECT_EQ(stored.top, b->y());
    EXPECT_EQ(stored.width, 500);
    EXPECT_EQ(stored.height, 400);
    EXPECT_EQ(stored.state, HelpWindowNormal);

    // Minimized is never stored; the bounds of the normal window stay.
    b->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->isMinimized(); }));
    QApplication::processEvents();
    EXPECT_EQ(w.settings()->GetHelpWindowPlacement(desktop).state, HelpWindowNormal);
    EXPECT_EQ(w.settings()->GetHelpWindowPlacement(desktop).width, 500);

    CloseBrowser(b);
    b = PressAndWait(Ui(w).btnPatternHelp);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pos(), QPoint(stored.left, stored.top));
    EXPECT_EQ(b->size(), QSize(500, 400));
}

TEST_F(BrowserTest, StoredGeometryOffTheDesktopOrTooLargeFallsBack) {
    const QRect d = QGuiApplication::primaryScreen()->virtualGeometry();
    WriteIni(QStringLiteral("[BROWSER]\r\nLeft=%1\r\nTop=-5\r\nWidth=%2\r\nHeight=300\r\nState=3\r\n")
                 .arg(d.width() + 10)
                 .arg(d.width() + 1));
    TfrmMain& w = Open();
    TfrmBrowser* b = PressAndWait(Ui(w).btnPatternHelp);
    ASSERT_NE(b, nullptr);
    // Width falls back to 615, the height stays; both edges are centred for that size; state 3 is normal.
    EXPECT_FALSE(b->isMaximized());
    EXPECT_EQ(b->size(), QSize(615, 300));
    EXPECT_EQ(b->pos(), QPoint(d.x() + (d.width() - 615) / 2, d.y() + (d.height() - 300) / 2));
}

TEST_F(BrowserTest, StoredStatesOpenMaximizedOrNormal) {
    // 258 counts by its low byte: maximized. A stored "minimized" opens normally: a tool window has no
    // task-bar button to bring it back.
    for (const auto& [stored, maximized] : {std::pair{"258", true}, std::pair{"1", false}}) {
        WriteIni(QStringLiteral("[BROWSER]\r\nState=%1\r\n").arg(QLatin1String(stored)));
        TfrmMain& w = Open();
        TfrmBrowser* b = PressAndWait(Ui(w).btnPatternHelp);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->isMaximized(), maximized) << stored;
        EXPECT_FALSE(b->isMinimized()) << stored;
        CloseBrowser(b);
        CloseAndDestroy();
    }
}

}  // namespace
}  // namespace kw::test
