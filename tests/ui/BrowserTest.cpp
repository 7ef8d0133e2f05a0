// The help window: its addresses, the resources its page draws on, its stored geometry, and the page as
// the rich-text view shows it.
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QToolButton>
#include <QUrlQuery>

#include "WindowFixture.h"
#include "support/Utils.h"
#include "ui/QtText.h"
#include "ui/UnitBrowser.h"
#include "ui/UnitBrowserWindow.h"

namespace kw::test {
namespace {

// An upper limit in milliseconds, not a delay: each wait ends as soon as its condition holds.
constexpr int WaitMs = 10000;

// Builds the address of a resource inside the program at a fixed path. The third slash begins the
// path, since the authority is empty.
QUrl Res(const QString& name) {
    return QUrl(QStringLiteral("res:///opt/keywright/keywright/") + name);
}

// ---- resources as the page's address resolves them

TEST(HelpResources, EveryLanguageHasItsPageAsXhtmlWithBom) {
    // The names end in the language id as four hexadecimal digits: 0409 is 1033, 0411 is 1041 and
    // 0419 is 1049.
    for (const char* id : {"0405", "0409", "040C", "0410", "0411", "0419", "0804", "0816"}) {
        const auto page = LookUpHelpResource(Res(QStringLiteral("Help_") + QLatin1String(id)));
        ASSERT_TRUE(page) << id;
        EXPECT_EQ(page->contentType, QByteArray("text/html")) << id;
        EXPECT_TRUE(page->bytes.startsWith("\xEF\xBB\xBF")) << id;
        EXPECT_TRUE(page->bytes.contains("-//W3C//DTD XHTML 1.0 Strict//EN")) << id;
        // The page names its style sheet and picture without a path, so both are looked up
        // relative to the page's own address.
        EXPECT_TRUE(page->bytes.contains("href=\"style_css\"")) << id;
        EXPECT_TRUE(page->bytes.contains("src=\"help_png\"")) << id;
        // The placeholder table carries the special symbols in full (escaped for XHTML).
        EXPECT_TRUE(page->bytes.contains("!\"#$%&amp;'()*+,-./:;&lt;=&gt;?@[\\]^_`{|}~")) << id;
        EXPECT_TRUE(page->bytes.contains("\\${\\a\\d\\p}[6]")) << id;
        EXPECT_TRUE(page->bytes.contains("Keywright")) << id;
    }
}

// Pages, style sheet and pictures each report their own content type, and it must stay the same
// however the name is capitalised.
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
    // The style sheet names its picture the same way, so lock_png resolves next to the page as
    // well.
    EXPECT_TRUE(LookUpHelpResource(Res(QStringLiteral("style_css")))->bytes.contains("url(lock_png)"));
}

TEST(HelpResources, MissingNamesAndOtherSchemesAreNotFound) {
    // There is no page for this language id, and the lookup must say so rather than give another
    // language's page.
    EXPECT_FALSE(LookUpHelpResource(Res(QStringLiteral("Help_0407"))));
    EXPECT_FALSE(LookUpHelpResource(Res(QStringLiteral(""))));
    EXPECT_FALSE(LookUpHelpResource(Res(QStringLiteral("1033"))));  // a LANG resource, not a help one
    // The name exists, but only the res scheme may reach it.
    EXPECT_FALSE(LookUpHelpResource(QUrl(QStringLiteral("https://keywright.example/style_css"))));
}

// ---- addresses

TEST_F(WindowTest, HelpAddressNamesThePageOfTheCurrentLanguage) {
    // The settings are written before the window opens, so that it starts in this language. 1041
    // is 0411 in hexadecimal, hence the page name expected below.
    WriteIni(QStringLiteral("[MAIN]\r\nLanguage=1041\r\n"));
    Open();
    const QUrl url = HelpPageUrl();
    EXPECT_EQ(url.scheme(), QStringLiteral("res"));
    // The address text after "res://" is the URL's path as it is; a Windows path ("C:…") gets the
    // slash that an empty authority needs before it.
    const QString address = ToQ(ResourceAddress(ExecutablePath(), u"Help_0411"));
    ASSERT_TRUE(address.startsWith(QStringLiteral("res://"))) << address.toStdString();
    QString path = address.mid(6);
    if (!path.startsWith(QLatin1Char('/'))) path.prepend(QLatin1Char('/'));
    EXPECT_EQ(url.path(QUrl::FullyDecoded), path);
    EXPECT_TRUE(LookUpHelpResource(url));
}

TEST(HelpAddress, ExecutablePathsWithUrlCharactersKeepThePageAndItsRelativeNames) {
    // Characters that mean something in an address stay part of the path: the page and the names it
    // refers to are still found.
    for (const char16_t* path :
         {u"/opt/key#wright/keywright", u"/opt/what?/keywright", u"/opt/100%41/keywright",
          u"/opt/a b/keywright", u"C:\\Program Files\\Key#wright\\keywright.exe"}) {
        const QUrl page = ResourceUrl(path, u"Help_0409");
        SCOPED_TRACE(page.toString().toStdString());
        EXPECT_TRUE(page.isValid());
        // An unescaped # would begin a fragment and an unescaped ? a query, and either would cut
        // the page's name off the path.
        EXPECT_FALSE(page.hasFragment());
        EXPECT_FALSE(page.hasQuery());
        // The fully decoded path must still end with the escaped form, so what EscapeResourcePath
        // puts in has to survive one decoding by QUrl.
        EXPECT_TRUE(page.path(QUrl::FullyDecoded)
                        .endsWith(ToQ(EscapeResourcePath(path)) + QStringLiteral("/Help_0409")));
        EXPECT_TRUE(LookUpHelpResource(page));
        // Resolving replaces the last part of the path, as the view does for a name in the page,
        // so this fails if the folder part was damaged.
        const QUrl style = page.resolved(QUrl(QStringLiteral("style_css")));
        ASSERT_TRUE(LookUpHelpResource(style));
        EXPECT_EQ(LookUpHelpResource(style)->contentType, QByteArray("text/css"));
    }
}

TEST_F(WindowTest, DonationAddressCarriesProjectVersionAndLanguage) {
    WriteIni(QStringLiteral("[MAIN]\r\nLanguage=1049\r\n"));
    Open();
    // The items are read by name, so their order in the address does not matter.
    const QUrlQuery query(DonationPageUrl());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("proj_id")), QStringLiteral("5"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("version")), QStringLiteral("1.0.5.0"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("lang_id")), QStringLiteral("1049"));
}

// Receives what the program hands to the desktop's handler of a scheme.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Qt calls this slot by its name, given as a string to setUrlHandler, so renaming it breaks
    // the tests without a compile error. The Q_OBJECT macro in a source file is also why the .moc
    // file is included at the end.
    void open(const QUrl& url) { opened.append(url); }
};

TEST_F(WindowTest, DonateHandsTheAddressToTheUsersWebBrowser) {
    WriteIni(QStringLiteral("[MAIN]\r\nLanguage=1049\r\n"));
    TfrmMain& w = Open();
    UrlCatcher catcher;
    // The scheme is taken from the address itself, so the handler catches it whichever scheme the
    // donation page uses.
    const QString scheme = DonationPageUrl().scheme();
    QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    Ui(w).btnDonate->click();
    // The handler applies to the whole process, so it is removed before the first ASSERT, which
    // could leave the test early.
    QDesktopServices::unsetUrlHandler(scheme);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.front(), DonationPageUrl());
    EXPECT_EQ(QUrlQuery(catcher.opened.front()).queryItemValue(QStringLiteral("lang_id")),
              QStringLiteral("1049"));
    // Nothing opens inside the program.
    EXPECT_EQ(TfrmBrowser::Instance(), nullptr);
}

// Each link of the About page is one Tab stop with a visible mark; Enter, Return and Space open it.
TEST_F(WindowTest, AboutLinksAreReachableByKeyboard) {
    TfrmMain& w = Open();
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageAbout);
    QApplication::processEvents();
    // Listed in the order Tab is expected to visit them; the indexes below rely on it.
    QLabel* const links[] = {Ui(w).lblAuthorUrl, Ui(w).lblAuthorEmail, Ui(w).lblIconsAuthorUrl};
    for (QLabel* link : links) EXPECT_TRUE(link->focusPolicy() & Qt::TabFocus);
    links[0]->setFocus(Qt::TabFocusReason);
    // Two presses lead from the first link to the third, so no link takes a second Tab.
    for (int i = 1; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), links[i]) << i;
    }
    // The focused link is marked.
    const QImage marked = links[2]->grab().toImage();
    // Moving the focus away leaves the third label the same in all but its focus, so any
    // difference between the two pictures is the mark.
    links[1]->setFocus(Qt::TabFocusReason);
    EXPECT_NE(links[2]->grab().toImage(), marked);

    UrlCatcher catcher;
    for (const char* scheme : {"https", "http", "mailto"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
    // Each link gets a different key, and the three addresses are checked in the order of the
    // presses, so a failure shows which key did nothing. The last is Enter on the number pad,
    // which Qt reports as a key apart from Return.
    QTest::keyClick(links[0], Qt::Key_Return);
    QTest::keyClick(links[1], Qt::Key_Space);
    QTest::keyClick(links[2], Qt::Key_Enter, Qt::KeypadModifier);
    for (const char* scheme : {"https", "http", "mailto"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    ASSERT_EQ(catcher.opened.size(), 3);
    EXPECT_EQ(catcher.opened[0].host(), QStringLiteral("keywright.example"));
    EXPECT_EQ(catcher.opened[1].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(catcher.opened[2].host(), QStringLiteral("tango.freedesktop.org"));
    // Enter on a link opens it and does not generate.
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Without a web browser or mail program, Donate and the links say so in the window.
TEST_F(WindowTest, NothingToOpenAnAddressIsSaid) {
    TfrmMain& w = Open();
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageAbout);
    QApplication::processEvents();
    QList<QUrl> tried;
    // Returning false reports that nothing could open the address; the list shows that each one
    // was tried.
    const SeamGuard noBrowser = ReplaceExternalOpener([&](const QUrl& url) {
        tried.append(url);
        return false;
    });
    Ui(w).btnDonate->click();
    QTest::keyClick(Ui(w).lblAuthorUrl, Qt::Key_Return);
    QTest::keyClick(Ui(w).lblAuthorEmail, Qt::Key_Return);
    // Both counts are asserted because the loop below indexes the boxes.
    ASSERT_EQ(tried.size(), 3);
    ASSERT_EQ(dialogs.boxes.size(), 3u);
    // The e-mail address is shown without its mailto: scheme, unlike the web addresses, which are
    // shown in full.
    const char* shown[] = {"https://keywright.example/donate", "https://keywright.example/",
                           "support@keywright.example"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialogs.boxes[i].kind, QStringLiteral("warning"));
        EXPECT_EQ(dialogs.boxes[i].text,
                  QStringLiteral("No web browser or mail program could be started for %1.").arg(shown[i]));
    }
}

// ---- the window

class BrowserTest : public WindowTest {
protected:
    // A test can end, or fail, with the help window still open. It is deleted before the base
    // fixture takes its own things down, so the next test starts without one.
    void TearDown() override {
        if (TfrmBrowser* b = TfrmBrowser::Instance()) delete b;
        WindowTest::TearDown();
    }

    // Presses help and waits for the page to be in place; the window it opened or reused.
    TfrmBrowser* PressHelp(TfrmMain& w, bool* ok = nullptr) {
        // A QPointer turns null if its window is destroyed, so the comparison below never uses a
        // dangling pointer.
        const QPointer<TfrmBrowser> before = TfrmBrowser::Instance();
        Ui(w).btnPatternHelp->click();
        TfrmBrowser* b = TfrmBrowser::Instance();
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        if (before) {
            EXPECT_EQ(b, before.data());
        }
        // The spy is set up after the click because the window may not exist before it. This works
        // only while the page completes later, from the event loop; a signal sent during the click
        // would be missed and the wait would run out.
        QSignalSpy done(b, &TfrmBrowser::DocumentComplete);
        EXPECT_TRUE(done.wait(WaitMs));
        // The signal's first argument tells whether the page was loaded. The caller's variable is
        // left as it was if no signal came.
        if (ok && !done.isEmpty()) *ok = done.takeFirst().at(0).toBool();
        return b;
    }

    // Covers all screens of the virtual desktop, not just the primary one, as the centring checks
    // expect.
    QRect Desktop() const { return QGuiApplication::primaryScreen()->virtualGeometry(); }

    // Closing must also destroy the window. That may happen only once events are processed, so the
    // pointer is watched until it turns null.
    void CloseBrowser(TfrmBrowser* b) {
        const QPointer<TfrmBrowser> gone = b;
        b->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, WaitMs));
        EXPECT_EQ(TfrmBrowser::Instance(), nullptr);
    }
};

TEST_F(BrowserTest, EscapeClosesTheHelpWindow) {
    TfrmMain& w = Open();
    TfrmBrowser* b = PressHelp(w);
    ASSERT_NE(b, nullptr);
    // Escape has to work from the page itself, where the focus is after a load.
    ASSERT_TRUE(b->WB->hasFocus());
    const QPointer<TfrmBrowser> gone = b;
    QTest::keyClick(b->WB, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, WaitMs));
}

TEST_F(BrowserTest, HelpButtonShowsTheStyledPageInAToolWindowCentredAt615x460) {
    TfrmMain& w = Open();
    EXPECT_EQ(TfrmBrowser::Instance(), nullptr);
    bool ok = false;
    TfrmBrowser* b = PressHelp(w, &ok);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Help"));
    EXPECT_TRUE(b->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(b->size(), QSize(615, 460));
    // The window is centred on the whole desktop with integer division: on 1920 x 1080 starting at
    // 0,0 it stands at (652, 310).
    EXPECT_EQ(b->pos(), QPoint(Desktop().x() + (Desktop().width() - 615) / 2,
                               Desktop().y() + (Desktop().height() - 460) / 2));
    QTextDocument* doc = b->WB->document();
    EXPECT_TRUE(doc->baseUrl().path().endsWith(QStringLiteral("/Help_0409")));
    EXPECT_TRUE(doc->toPlainText().contains(QStringLiteral("Pattern based password generation")));

    // The style sheet came through its relative name: page colour, heading shade and the border colour.
    EXPECT_EQ(b->WB->palette().color(QPalette::Base), QColor(0xE6, 0xE6, 0xE6));
    EXPECT_EQ(QTextCursor(doc).charFormat().foreground().color(), QColor(0x51, 0x51, 0x51));
    int headings = 0;
    // Tables are frames as well, so they are left out; the frames that remain are the two
    // headings, styled as boxes.
    for (QTextFrame* frame : doc->rootFrame()->childFrames()) {
        if (qobject_cast<QTextTable*>(frame)) continue;
        ++headings;
        EXPECT_EQ(frame->frameFormat().border(), 1);
        EXPECT_EQ(frame->frameFormat().borderBrush().color(), QColor(0x51, 0x51, 0x51));
        EXPECT_EQ(frame->frameFormat().background().color(), QColor(0xBC, 0xBC, 0xBC));
    }
    EXPECT_EQ(headings, 2);
    // Both pictures: the heading's through the page, the lock through the style sheet, drawn fixed.
    const QUrl helpPng = doc->baseUrl().resolved(QUrl(QStringLiteral("help_png")));
    const QVariant heading = doc->resource(QTextDocument::ImageResource, helpPng);
    EXPECT_TRUE(heading.isValid());
    // The size is multiplied by the pixel ratio because QSize here counts device pixels: at a
    // ratio of 2 the picture measures 432 x 508.
    EXPECT_EQ(b->WB->FixedBackground().size(), QSize(216, 254) * b->WB->FixedBackground().devicePixelRatio());
    // The document itself must have no background brush, since the view holds the picture and
    // keeps it still while the text scrolls.
    EXPECT_EQ(doc->rootFrame()->frameFormat().background().style(), Qt::NoBrush);
    // The table spans the page.
    QTextTable* table = nullptr;
    // Stops at the first table; if there is none, the pointer ends up null and the next check ends
    // the test.
    for (QTextFrame* frame : doc->rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(frame))) break;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->format().width(), QTextLength(QTextLength::PercentageLength, 100));
    EXPECT_EQ(table->rows(), 12);

    // The page has the focus after the load: a key scrolls it at once, without a click into it.
    EXPECT_TRUE(b->WB->hasFocus());
    // The key goes to whatever has the focus, so this also fails if the focus is somewhere other
    // than the page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(b->WB->verticalScrollBar()->value(), 0);
}

TEST_F(BrowserTest, HelpAgainReusesTheWindowAndStartsAtTheTop) {
    TfrmMain& w = Open();
    TfrmBrowser* b = PressHelp(w);
    ASSERT_NE(b, nullptr);
    // Scrolls to the end first, so that a position of 0 afterwards can come only from the second
    // press.
    b->WB->verticalScrollBar()->setValue(b->WB->verticalScrollBar()->maximum());
    EXPECT_EQ(PressHelp(w), b);
    EXPECT_EQ(b->WB->verticalScrollBar()->value(), 0);
}

TEST_F(BrowserTest, AnOpenHelpWindowFollowsTheInterfaceLanguage) {
    TfrmMain& w = Open();
    TfrmBrowser* b = PressHelp(w);
    ASSERT_NE(b, nullptr);
    const QPoint where = b->pos();
    int row = Ui(w).cbxLanguages->findData(1049);
    ASSERT_GE(row, 0);
    Ui(w).cbxLanguages->setCurrentIndex(row);
    // Sent by hand, as setting the index in code does not send it.
    emit Ui(w).cbxLanguages->activated(row);
    // There is no wait here: the title and the page's address must have changed by the time the
    // signal returns. The same window is kept and does not move.
    EXPECT_EQ(TfrmBrowser::Instance(), b);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Справка"));
    EXPECT_TRUE(b->WB->document()->baseUrl().path().endsWith(QStringLiteral("/Help_0419")));
    EXPECT_EQ(b->pos(), where);
}

TEST_F(BrowserTest, AMissingPageOrPictureShowsNothingInItsPlace) {
    TfrmMain& w = Open();
    TfrmBrowser* b = PressHelp(w);
    ASSERT_NE(b, nullptr);
    QSignalSpy done(b, &TfrmBrowser::DocumentComplete);
    // The page does not exist, so the load must still complete, with false as its result. The
    // window stays open and empty rather than keeping the earlier page.
    b->Navigate(QUrl(QStringLiteral("res:///opt/keywright/keywright/Help_0407")), 700);
    ASSERT_TRUE(done.wait(WaitMs));
    EXPECT_FALSE(done.takeFirst().at(0).toBool());
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(b->WB->document()->isEmpty());
    // A page naming a picture that is not there.
    EXPECT_FALSE(
        b->WB->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("nothing_png"))).isValid());
    b->WB->setHtml(QStringLiteral("<p><img src=\"nothing_png\" /> text</p>"));
    // Grabbing forces the page to be laid out and painted, so the code that draws a missing
    // picture really runs.
    b->WB->grab();
}

TEST_F(BrowserTest, GeometryIsStoredWhileNormalAndRestoredAtTheNextOpening) {
    TfrmMain& w = Open();
    TfrmBrowser* b = PressHelp(w);
    ASSERT_NE(b, nullptr);
    const ScreenRect desktop{Desktop().x(), Desktop().y(), Desktop().width(), Desktop().height()};
    b->move(40, 30);
    b->resize(500, 400);
    // The bounds are stored in answer to window events, so the test waits for the new width
    // instead of reading it at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.settings()->GetHelpWindowPlacement(desktop).width == 500; }));
    const HelpWindowPlacement stored = w.settings()->GetHelpWindowPlacement(desktop);
    // Left and top are those of the frame, title bar included, while width and height are those of
    // the area inside it. Mixing the two would shift or grow the window at every opening.
    EXPECT_EQ(stored.left, b->frameGeometry().x());
    EXPECT_EQ(stored.top, b->frameGeometry().y());
    EXPECT_EQ(stored.width, 500);
    EXPECT_EQ(stored.height, 400);
    EXPECT_EQ(stored.state, HelpWindowNormal);

    // Minimized is never stored; the bounds of the normal window stay.
    b->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->isMinimized(); }));
    // Lets anything that the change of state sets off happen first; otherwise the checks could
    // pass simply because nothing had been stored yet.
    QApplication::processEvents();
    EXPECT_EQ(w.settings()->GetHelpWindowPlacement(desktop).state, HelpWindowNormal);
    EXPECT_EQ(w.settings()->GetHelpWindowPlacement(desktop).width, 500);

    CloseBrowser(b);
    b = PressHelp(w);
    ASSERT_NE(b, nullptr);
    // The frame's corner is compared, as that is what was stored.
    EXPECT_EQ(b->frameGeometry().topLeft(), QPoint(stored.left, stored.top));
    EXPECT_EQ(b->size(), QSize(500, 400));
}

TEST_F(BrowserTest, StoredGeometryOffTheDesktopOrTooLargeFallsBack) {
    const QRect d = QGuiApplication::primaryScreen()->virtualGeometry();
    // On a desktop of 1920 x 1080 at 0,0 this writes Left=1930 and Width=1921, one pixel too wide.
    // The size is settled before the position, so the window is expected at (652, 390), centred
    // for 615 x 300.
    WriteIni(QStringLiteral("[BROWSER]\r\nLeft=%1\r\nTop=-5\r\nWidth=%2\r\nHeight=300\r\nState=3\r\n")
                 .arg(d.width() + 10)
                 .arg(d.width() + 1));
    TfrmMain& w = Open();
    TfrmBrowser* b = PressHelp(w);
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
        TfrmBrowser* b = PressHelp(w);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->isMaximized(), maximized) << stored;
        EXPECT_FALSE(b->isMinimized()) << stored;
        // The help window goes first, then the main window, so that the next round opens both anew
        // and reads the settings just written.
        CloseBrowser(b);
        CloseAndDestroy();
    }
}

}  // namespace
}  // namespace kw::test

#include "BrowserTest.moc"
