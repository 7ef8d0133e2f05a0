// Measures the help window: time from the help button's press to the page drawn, and the main process's
// resident memory before opening, while open and after closing. Needs a display (Xvfb is fine):
//   help_window_measure [rounds]
// Prints one line per figure; any helper process (there should be none) is reported apart from the main
// process.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

#include "ui/Fonts.h"
#include "ui/KwApplication.h"
#include "ui/QtResources.h"
#include "ui/UnitBrowserWindow.h"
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

// Every descendant process of this one, resident memory added up.
long DescendantsResidentKiB() {
    std::map<long, std::vector<long>> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const long pid = entry.toLong(&isPid);
        if (!isPid) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        // pid (comm) state ppid ...: the name may hold blanks, so read after its closing parenthesis.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1) children[fields[1].toLong()].push_back(pid);
    }
    long total = 0;
    std::vector<long> pending{static_cast<long>(QCoreApplication::applicationPid())};
    while (!pending.empty()) {
        const long pid = pending.back();
        pending.pop_back();
        for (const long child : children[pid]) {
            total += std::max(0L, ResidentKiB(QString::number(child)));
            pending.push_back(child);
        }
    }
    return total;
}

// Counts paint events of the view's drawing surface.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Presses help and returns milliseconds until the page's first paint (the page is put into the view
// during the press; the paint follows on the next turns of the event loop).
// The processor time of this thread, which a loaded machine does not stretch as it does wall time.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double cpuMs = 0;  // of the last OpenHelpMs

double OpenHelpMs(kw::TfrmMain& window, PaintCounter& counter) {
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = ThreadCpuMs();
    window.findChild<QToolButton*>(QStringLiteral("btnPatternHelp"))->click();
    kw::TfrmBrowser* browser = kw::TfrmBrowser::Instance();
    if (!browser) return -1;
    QWidget* surface = browser->WB->viewport();
    counter.paints = 0;
    surface->installEventFilter(&counter);
    if (!QTest::qWaitFor([&] { return counter.paints > 0; }, 5000)) std::printf("no paint seen\n");
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    cpuMs = ThreadCpuMs() - cpuStart;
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
            std::printf("open-%d-ms %.1f cpu-ms %.1f\n", round, opened, cpuMs);
            QTest::qWait(1000);
            std::printf("rss-open-%d-kib %ld helper-processes-kib %ld\n", round, ResidentKiB(),
                        DescendantsResidentKiB());
            // Help pressed again while the window is open: the page is replaced in the same window.
            const double again = OpenHelpMs(window, counter);
            std::printf("again-while-open-%d-ms %.1f cpu-ms %.1f\n", round, again, cpuMs);
            CloseHelp();
            QTest::qWait(1000);
            std::printf("rss-closed-%d-kib %ld helper-processes-kib %ld\n", round, ResidentKiB(),
                        DescendantsResidentKiB());
        }
        window.close();
    }
    return result;
}
