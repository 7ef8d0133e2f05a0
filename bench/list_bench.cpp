// The list page at scale, in the real window (offscreen): how long a run of N sixteen-character simple
// passwords takes from the press to the button reading "Generate" again, scrolling to the last line and
// back, and saving the list. Peak memory: run it under /usr/bin/time -v.
//
//   list_bench [count] [file to save to]      (count 1000000 and a temporary file by default)
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "WindowControls.h"
#include "ui/Core.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/KwApplication.h"
#include "ui/LinesView.h"
#include "ui/PageList.h"
#include "ui/QtResources.h"
#include "ui/UnitMain.h"

namespace {

// No boxes on screen: warnings are printed, the save dialog answers with the given path.
class BenchDialogs final : public kw::Dialogs {
public:
    explicit BenchDialogs(QString path) : path_(std::move(path)) {}
    void Warning(QWidget*, const QString& text, const QString&) override { Print(text); }
    bool Question(QWidget*, const QString& text, const QString&) override { return Print(text), true; }
    void Information(QWidget*, const QString& text, const QString&) override { Print(text); }
    void Error(QWidget*, const QString& text) override { Print(text); }
    QString SaveFileName(QWidget*, const QStringList&, const QString&) override { return path_; }
    QString OpenFileName(QWidget*, const QStringList&) override { return {}; }

private:
    static void Print(const QString& text) { std::fprintf(stderr, "box: %s\n", qPrintable(text)); }
    QString path_;
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Processor time of the whole process: on a busy shared machine the wall time mostly measures the others.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string PeakMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return line.substr(6);
    return "?";
}

void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const long long count = argc > 1 ? std::stoll(argv[1]) : 1000000;
    kw::PrepareLanguages();
    kw::KwApplication app(argc, argv);
    kw::RegisterFallbackFonts();
    QTemporaryDir dir;
    const QString savePath =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("list.txt"));
    BenchDialogs dialogs(savePath);
    {
        kw::TfrmMain window(dir.filePath(QStringLiteral("keywright.ini")));
        window.SetDialogs(&dialogs);
        window.show();
        QApplication::processEvents();
        const kw::test::WindowControls ui =
            kw::test::FindControls(window, [](const char* name) { qFatal("no control named %s", name); });
        ui.cbxSimplePasswordLength->setEditText(QStringLiteral("16"));
        ui.lvPages->setCurrentRow(kw::TfrmMain::PageList);
        ui.cbxPswListProfile->setCurrentIndex(0);
        ui.edtPswListCount->setText(QString::number(count));
        QApplication::processEvents();

        auto start = std::chrono::steady_clock::now();
        double cpu = CpuSeconds();
        ui.btnGenerateList->click();    // returns when the run has ended
        QApplication::processEvents();  // the lines drawn
        const double generate = Seconds(start);
        const double generateCpu = CpuSeconds() - cpu;
        const bool back = ui.btnGenerateList->text() == QStringLiteral("Generate");

        kw::TLinesView* view = ui.memPasswordsList;
        start = std::chrono::steady_clock::now();
        Key(view, Qt::Key_End, Qt::ControlModifier);
        view->viewport()->repaint();
        const double toEnd = Seconds(start);
        start = std::chrono::steady_clock::now();
        Key(view, Qt::Key_Home, Qt::ControlModifier);
        view->viewport()->repaint();
        const double toStart = Seconds(start);

        start = std::chrono::steady_clock::now();
        cpu = CpuSeconds();
        ui.btnSavePasswordsList->click();
        const double save = Seconds(start);
        const double saveCpu = CpuSeconds() - cpu;

        std::printf("lines           %lld (button reads Generate again: %s)\n",
                    static_cast<long long>(view->LineCount()), back ? "yes" : "NO");
        std::printf("generate+show   %.3f s (processor %.3f s)\n", generate, generateCpu);
        std::printf("scroll to end   %.4f s\n", toEnd);
        std::printf("scroll to start %.4f s\n", toStart);
        std::printf("save            %.3f s (processor %.3f s, %lld bytes)\n", save, saveCpu,
                    static_cast<long long>(QFile(savePath).size()));
        std::printf("peak memory    %s\n", PeakMemory().c_str());
        window.close();
    }
    return 0;
}
