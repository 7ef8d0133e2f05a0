// The help window as the program gets it: a module loaded on the first request. This program links the
// window without the web engine, as the real one does.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include "WindowFixture.h"
#include "ui/UnitBrowser.h"

namespace kw::test {
namespace {

bool EngineLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return maps.readAll().contains("libQt6WebEngineCore");
}

QWidget* HelpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmBrowser")) return w;
    return nullptr;
}

class HelpModuleTest : public WindowTest {
protected:
    void TearDown() override {
        delete HelpWindow();
        SetHelpModuleFoldersForTesting({});
        WindowTest::TearDown();
    }
};

// First in the file: once the module is in, it stays.
TEST_F(HelpModuleTest, AMissingOrBrokenModuleIsAWarningNotACrash) {
    QTemporaryDir folder;
    struct Case {
        const char* what;
        QByteArray content;  // empty: no file at all
    };
    for (const Case& c : {Case{"missing", {}}, Case{"broken", "not a library"}}) {
        if (!c.content.isEmpty()) {
            QFile file(QDir(folder.path()).filePath(QLatin1String(HelpModuleFileName)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        SetHelpModuleFoldersForTesting({folder.path()});
        TfrmMain& w = Open();
        dialogs.boxes.clear();
        Ui(w).btnPatternHelp->click();
        Ui(w).btnDonate->click();
        ASSERT_EQ(dialogs.boxes.size(), 2u) << c.what;
        EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("warning"));
        EXPECT_EQ(dialogs.boxes[0].caption, QStringLiteral("Help"));
        EXPECT_EQ(dialogs.boxes[1].caption, QStringLiteral("Donation"));
        EXPECT_TRUE(dialogs.boxes[0].text.contains(QLatin1String(HelpModuleFileName))) << c.what;
        EXPECT_EQ(HelpWindow(), nullptr);
        EXPECT_FALSE(EngineLoaded());
    }
}

TEST_F(HelpModuleTest, TheEngineIsLoadedOnlyByTheFirstHelpRequest) {
    SetHelpModuleFoldersForTesting({QStringLiteral(KW_HELP_MODULE_BUILD_DIR)});
    TfrmMain& w = Open();
    EXPECT_FALSE(EngineLoaded());
    Ui(w).btnPatternHelp->click();
    QWidget* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(EngineLoaded());
    EXPECT_TRUE(dialogs.boxes.empty());
    QSignalSpy done(help, SIGNAL(DocumentComplete(bool)));
    ASSERT_TRUE(done.wait(60000));
    // The page and its relative references came through the late-registered scheme.
    EXPECT_TRUE(done.takeFirst().at(0).toBool());
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Help"));
}

}  // namespace
}  // namespace kw::test
