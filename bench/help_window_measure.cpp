// Measures the help window: time from the help button's press to the page drawn, and the main process's
// resident memory before opening, while open and after closing. Needs a display (Xvfb is fine):
//   help_window_measure [rounds]
// Prints one line per figure; the engine's own render process is reported apart from the main process.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>
#include <cstdio>

#include "ui/Fonts.h"
#include "ui/KwApplication.h"
#include "ui/QtResources.h"
#include "ui/UnitBrowser.h"
#include "ui/UnitMain.h"

namespace {

// Resident set size of a process in KiB, from /proc.
long ResidentKiB(const QString& pid = QStringLiteral("self")) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The engine's render processes: children of this process named QtWebEngineProcess.
long ChildrenResidentKiB() {
    long total = 0;
    QFile children(QStringLiteral("/proc/self/task/%1/children").arg(QCoreApplication::applicationPid()));
    if (!children.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& pid : children.readAll().split(' ')) {
        if (pid.trimmed().isEmpty()) continue;
        const long kib = ResidentKiB(QString::fromLatin1(pid.trimmed()));
        if (kib > 0) total += kib;
    }
    return total;
}

// Counts paint events of the view's drawing surface.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest) ++paints;
        return false;
    }
};

// Presses help and returns milliseconds until the loaded page's first paint.
double OpenHelpMs(kw::TfrmMain& window, PaintCounter& counter) {
    QElapsedTimer timer;
    timer.start();
    window.btnPatternHelp->click();
    kw::TfrmBrowser* browser = kw::TfrmBrowser::Instance();
    QSignalSpy done(browser, &kw::TfrmBrowser::DocumentComplete);
    if (!done.wait(60000)) return -1;
    QWidget* surface = browser->WB->focusProxy() ? browser->WB->focusProxy() : browser->WB;
    counter.paints = 0;
    surface->installEventFilter(&counter);
    // Without a paint the load itself is the last thing seen; the figure then ends there.
    const bool painted = QTest::qWaitFor([&] { return counter.paints > 0; }, 2000);
    if (!painted) std::printf("no paint seen after the load\n");
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    surface->removeEventFilter(&counter);
    return ms;
}

void CloseHelp() {
    QPointer<kw::TfrmBrowser> browser = kw::TfrmBrowser::Instance();
    if (!browser) return;
    browser->close();
    if (!QTest::qWaitFor([&] { return browser.isNull(); }, 5000)) std::printf("window not destroyed\n");
}

}  // namespace

int main(int argc, char** argv) {
    kw::PrepareLanguages();
    kw::PrepareHelpWindowSupport();
    kw::KwApplication app(argc, argv);
    kw::RegisterFallbackFonts();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir dir;
    int result = 0;
    {
        kw::TfrmMain window(dir.filePath(QStringLiteral("keywright.ini")));
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) return 1;
        QTest::qWait(1000);
        std::printf("rss-before-kib %ld\n", ResidentKiB());
        PaintCounter counter;
        for (int round = 1; round <= rounds; ++round) {
            const double opened = OpenHelpMs(window, counter);
            if (opened < 0) {
                std::printf("page did not load\n");
                result = 1;
                break;
            }
            std::printf("open-%d-ms %.1f\n", round, opened);
            QTest::qWait(1000);
            std::printf("rss-open-%d-kib %ld render-processes-kib %ld\n", round, ResidentKiB(),
                        ChildrenResidentKiB());
            // Help pressed again while the window is open: the page is replaced in the same window.
            const double again = OpenHelpMs(window, counter);
            std::printf("again-while-open-%d-ms %.1f\n", round, again);
            CloseHelp();
            QTest::qWait(1000);
            std::printf("rss-closed-%d-kib %ld render-processes-kib %ld\n", round, ResidentKiB(),
                        ChildrenResidentKiB());
        }
        window.close();
    }
    return result;
}
