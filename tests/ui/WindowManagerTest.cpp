// The main window under a real window manager (openbox on a private Xvfb display, started here): where it
// reopens after being moved, and that its title bar always comes up on the desktop.
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstring>

#include "WindowFixture.h"
#include "XServer.h"
#include "ui/Core.h"
#include "ui/Fonts.h"
#include "ui/KwApplication.h"
#include "ui/QtResources.h"
#include "ui/UnitBrowserWindow.h"

namespace kw::test {
namespace {

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
constexpr int WaitMs = 10000;  // bound of every wait for the window manager

class WindowManagerTest : public WindowTest {
protected:
    // Opens the window and waits until openbox has framed it and placed it for good.
    TfrmMain& OpenFramed() {
        TfrmMain& w = Open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.frameGeometry().top() < w.geometry().top(); }, WaitMs))
            << "the window manager did not frame the window";
        WaitUntilStill(w);
        return w;
    }
    // Window managers move a window in a few steps; it is still when its frame stops changing.
    static void WaitUntilStill(const TfrmMain& w) {
        QRect last = w.frameGeometry();
        int stillRounds = 0;
        const bool still = QTest::qWaitFor(
            [&] {
                const QRect now = w.frameGeometry();
                stillRounds = now == last ? stillRounds + 1 : 0;
                last = now;
                return stillRounds >= 5;
            },
            WaitMs);
        EXPECT_TRUE(still) << "the window kept moving";
    }
    static bool WaitForFrameAt(const TfrmMain& w, QPoint where) {
        return QTest::qWaitFor([&] { return w.frameGeometry().topLeft() == where; }, WaitMs);
    }
    QPoint StoredPosition() const {
        return {IniValue(QStringLiteral("MAIN"), QStringLiteral("Left")).toInt(),
                IniValue(QStringLiteral("MAIN"), QStringLiteral("Top")).toInt()};
    }
    static void Run(const QStringList& xdotool) {
        QProcess process;
        process.start(QStringLiteral("xdotool"), xdotool);
        ASSERT_TRUE(process.waitForFinished(WaitMs)) << xdotool.join(QLatin1Char(' ')).toStdString();
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
};

TEST_F(WindowManagerTest, ReopensWithItsFrameWhereItWasLeft) {
    // Table: frame positions the window is moved to, by the program and by the user through the window
    // manager; each must be stored as the frame's position and come back as exactly that.
    for (const QPoint target : {QPoint(400, 400), QPoint(37, 12), QPoint(600, 0)}) {
        SCOPED_TRACE(testing::Message() << target.x() << "," << target.y());
        TfrmMain& w = OpenFramed();
        w.move(target);
        ASSERT_TRUE(WaitForFrameAt(w, target))
            << "frame at " << w.frameGeometry().x() << "," << w.frameGeometry().y();
        CloseAndDestroy();
        EXPECT_EQ(StoredPosition(), target);
        TfrmMain& again = OpenFramed();
        EXPECT_EQ(again.frameGeometry().topLeft(), target);
        CloseAndDestroy();
        EXPECT_EQ(StoredPosition(), target);
    }
}

TEST_F(WindowManagerTest, DraggedByItsTitleBarReopensThere) {
    if (!XServer::HasProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    TfrmMain& w = OpenFramed();
    const QRect frame = w.frameGeometry();
    const int titleY = frame.top() + (w.geometry().top() - frame.top()) / 2;
    const QPoint grab(frame.left() + 150, titleY);
    // The pointer moves in steps, as a hand does; openbox starts a move once it passes its threshold.
    QStringList drag{QStringLiteral("mousemove"), QStringLiteral("--sync"),    QString::number(grab.x()),
                     QString::number(grab.y()),   QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= 10; ++step)
        drag << QStringLiteral("mousemove") << QStringLiteral("--sync")
             << QString::number(grab.x() + 12 * step) << QString::number(grab.y() + 9 * step);
    drag << QStringLiteral("mouseup") << QStringLiteral("1");
    // On a busy machine openbox now and then takes the press for a click and does not start a move; a
    // person would drag again, and so does the test, a few times.
    bool moved = false;
    for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
        Run(drag);
        moved = QTest::qWaitFor([&] { return w.frameGeometry().topLeft() != frame.topLeft(); }, WaitMs);
    }
    ASSERT_TRUE(moved) << "openbox did not move the window in three drags";
    WaitUntilStill(w);
    const QPoint left = w.frameGeometry().topLeft();
    CloseAndDestroy();
    EXPECT_EQ(StoredPosition(), left);
    EXPECT_EQ(OpenFramed().frameGeometry().topLeft(), left);
}

TEST_F(WindowManagerTest, TitleBarNeverOpensOffTheDesktop) {
    // Stored positions the description accepts (within the desktop's width and height) but that would put
    // part of the window, or its title bar, off the screen: the whole frame comes up on the desktop.
    const struct { int left, top; } cases[] = {{300, 0}, {0, 0}, {1000, 300}, {300, 760}, {1024, 768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
        WriteIni(QStringLiteral("[MAIN]\r\nLeft=%1\r\nTop=%2\r\nStayOnTop=0\r\n").arg(c.left).arg(c.top));
        TfrmMain& w = OpenFramed();
        const QRect frame = w.frameGeometry();
        const QRect desktop = w.screen()->availableGeometry();
        EXPECT_TRUE(desktop.contains(frame))
            << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        if (c.top == 0) {
            EXPECT_EQ(frame.top(), 0);
        }
        if (c.left == 0) {
            EXPECT_EQ(frame.left(), 0);
        }
        CloseAndDestroy();
    }
}

// The help window under the window manager: its frame comes back exactly where it was left, whether
// opened again in the same run or after a restart.
TEST_F(WindowManagerTest, HelpWindowReopensWithItsFrameWhereItWasLeft) {
    const auto openHelp = [](TfrmMain& w) {
        Ui(w).btnPatternHelp->click();
        TfrmBrowser* b = TfrmBrowser::Instance();
        EXPECT_NE(b, nullptr);
        if (b) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return b->frameGeometry().top() < b->geometry().top(); }, WaitMs))
                << "the window manager did not frame the help window";
            QRect last = b->frameGeometry();
            int still = 0;
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    still = b->frameGeometry() == last ? still + 1 : 0;
                    last = b->frameGeometry();
                    return still >= 5;
                },
                WaitMs));
        }
        return b;
    };
    const auto close = [](TfrmBrowser* b) {
        QPointer<TfrmBrowser> gone = b;
        b->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, WaitMs));
    };
    for (const QPoint target : {QPoint(300, 200), QPoint(41, 17)}) {
        SCOPED_TRACE(testing::Message() << target.x() << "," << target.y());
        TfrmMain& w = OpenFramed();
        TfrmBrowser* b = openHelp(w);
        ASSERT_NE(b, nullptr);
        b->move(target);
        ASSERT_TRUE(QTest::qWaitFor([&] { return b->frameGeometry().topLeft() == target; }, WaitMs))
            << "frame at " << b->frameGeometry().x() << "," << b->frameGeometry().y();
        const QSize size = b->size();
        close(b);
        b = openHelp(w);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->frameGeometry().topLeft(), target) << "reopened in the same run";
        EXPECT_EQ(b->size(), size);
        close(b);
        CloseAndDestroy();
        EXPECT_EQ(IniValue(QStringLiteral("BROWSER"), QStringLiteral("Left")).toInt(), target.x());
        EXPECT_EQ(IniValue(QStringLiteral("BROWSER"), QStringLiteral("Top")).toInt(), target.y());
        TfrmMain& again = OpenFramed();
        b = openHelp(again);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->frameGeometry().topLeft(), target) << "reopened after a restart";
        close(b);
        CloseAndDestroy();
    }
}

// Reads the clipboard as another program does; our own event loop keeps running meanwhile, so that this
// process can answer while it owns the clipboard.
QString ReadClipboard(const QStringList& extra = {}) {
    QProcess xclip;
    xclip.start(
        QStringLiteral("xclip"),
        QStringList{QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")} + extra);
    EXPECT_TRUE(QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, WaitMs));
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

TEST_F(WindowManagerTest, ClipboardBetweenProgramsIsClearedOnlyOfOurCopy) {
    if (!XServer::HasProgram("xclip")) GTEST_SKIP() << "xclip is not installed";
    {
        TfrmMain& w = OpenFramed();
        Ui(w).chkClearClipboardOnExit->click();
        Ui(w).btnGenerate->click();
        Ui(w).btnCopyPasswordToClipboard->click();
        EXPECT_EQ(ReadClipboard(), Ui(w).edtPassword->text());
        EXPECT_TRUE(ReadClipboard({QStringLiteral("-t"), QStringLiteral("TARGETS")})
                        .contains(QStringLiteral("x-kde-passwordManagerHint")));
        EXPECT_EQ(ReadClipboard({QStringLiteral("-t"), QStringLiteral("x-kde-passwordManagerHint")}),
                  QStringLiteral("secret"));
        CloseAndDestroy();
        EXPECT_EQ(ReadClipboard(), QString());  // our password is gone
    }
    {
        TfrmMain& w = OpenFramed();
        ASSERT_TRUE(Ui(w).chkClearClipboardOnExit->isChecked());
        Ui(w).btnGenerate->click();
        Ui(w).btnCopyPasswordToClipboard->click();
        // Another program copies after us; it keeps serving its text until it is stopped.
        QProcess other;
        other.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                              QStringLiteral("clipboard"), QStringLiteral("-i")});
        ASSERT_TRUE(other.waitForStarted(WaitMs));
        other.write("from elsewhere");
        other.closeWriteChannel();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QGuiApplication::clipboard()->ownsClipboard(); }, WaitMs));
        CloseAndDestroy();
        EXPECT_EQ(ReadClipboard(), QStringLiteral("from elsewhere"));
        other.kill();
        other.waitForFinished(WaitMs);
    }
}

// The clearing a while after a copy, between real programs: our copy goes, another program's text stays.
// The wait is shortened by restarting the window's timer; the test waits for the clearing, not for time.
TEST_F(WindowManagerTest, ClipboardClearedAfterACopyLeavesAnotherProgramsText) {
    if (!XServer::HasProgram("xclip")) GTEST_SKIP() << "xclip is not installed";
    TfrmMain& w = OpenFramed();
    auto* timer = w.findChild<QTimer*>(QStringLiteral("tmrClearClipboard"));
    ASSERT_NE(timer, nullptr);
    if (!Ui(w).chkClearClipboardAfterCopy->isChecked()) Ui(w).chkClearClipboardAfterCopy->click();
    const auto elapse = [timer] {
        timer->start(1);
        return QTest::qWaitFor([timer] { return !timer->isActive(); }, WaitMs);
    };

    Ui(w).btnGenerate->click();
    Ui(w).btnCopyPasswordToClipboard->click();
    EXPECT_EQ(ReadClipboard(), Ui(w).edtPassword->text());
    ASSERT_TRUE(elapse());
    EXPECT_EQ(ReadClipboard(), QString());

    Ui(w).btnGenerate->click();
    Ui(w).btnCopyPasswordToClipboard->click();
    QProcess other;
    other.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-i")});
    ASSERT_TRUE(other.waitForStarted(WaitMs));
    other.write("from elsewhere");
    other.closeWriteChannel();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QGuiApplication::clipboard()->ownsClipboard(); }, WaitMs));
    ASSERT_TRUE(elapse());
    EXPECT_EQ(ReadClipboard(), QStringLiteral("from elsewhere"));
    other.kill();
    other.waitForFinished(WaitMs);
}

}  // namespace
}  // namespace kw::test

// Starts a private X display with openbox before the application object exists; without Xvfb the whole
// program is skipped (exit code 77), loudly.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const bool listing = ::testing::GTEST_FLAG(list_tests);
    kw::test::XServer server;
    if (!listing) {
        if (!kw::test::XServer::HasProgram("Xvfb")) {
            std::fprintf(stderr, "SKIPPED: Xvfb is not installed; the window-manager tests did not run.\n");
            return 77;
        }
        if (!server.Start(kw::test::ScreenWidth, kw::test::ScreenHeight)) {
            std::fprintf(stderr, "cannot start the test display: %s\n", server.error().c_str());
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    kw::PrepareLanguages();
    int result = 0;
    {
        kw::KwApplication app(argc, argv);
        kw::RegisterFallbackFonts();
        result = RUN_ALL_TESTS();
    }
    return result;
}
