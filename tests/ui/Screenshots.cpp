// Renders every page of the main window into PNG files: screenshots <folder> [language id] [help | page]
// With "help", also the help window as the screen shows it (frame included, so run it under a window
// manager): help-<id>.png, and help-scrolled-<id>.png after Page Down and the wheel. Every run also takes
// message-<id>.png: the Simple page with a password, its figure and the longest reason of the status bar.
// With a page's name ("site"), that page alone. The Site page is shown for apple.com, and for aeon.co.jp,
// whose limits keep its passwords under 80 bits (site-warning-<id>.png), and for posteo.de, whose rules
// name a space and a character outside ASCII that no password holds (site-leftout-<id>.png).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <memory>

#include "WindowControls.h"
#include "support/MessageText.h"
#include "ui/Core.h"
#include "ui/Fonts.h"
#include "ui/KwApplication.h"
#include "ui/LinesView.h"
#include "ui/PageList.h"
#include "ui/QtResources.h"
#include "ui/QtText.h"
#include "ui/UnitBrowserWindow.h"
#include "ui/UnitMain.h"

int main(int argc, char** argv) {
    kw::PrepareLanguages();
    kw::KwApplication app(argc, argv);
    kw::RegisterFallbackFonts();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString langId = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("1033");
    const bool help = argc > 3 && QByteArray(argv[3]) == "help";
    const QByteArray onlyPage = argc > 3 && !help ? QByteArray(argv[3]) : QByteArray();
    QDir().mkpath(folder);
    QTemporaryDir dir;
    {
        QFile ini(dir.filePath(QStringLiteral("keywright.ini")));
        ini.open(QIODevice::WriteOnly);
        const QString text =
            QStringLiteral(
                "[MAIN]\r\nLanguage=%1\r\nStayOnTop=0\r\n[PATTERN1]\r\nName=Bank\r\nPattern=A[2]d[6]\r\n")
                .arg(langId);
        ini.write("\xFF\xFE", 2);  // the settings file is UTF-16 little-endian
        ini.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    {
        // The pointer stays off the window, so that no control's hint shows by chance.
        QCursor::setPos(0, 0);
        kw::TfrmMain window(dir.filePath(QStringLiteral("keywright.ini")));
        window.show();
        QApplication::processEvents();
        const kw::test::WindowControls ui =
            kw::test::FindControls(window, [](const char* name) { qFatal("no control named %s", name); });
        const char* names[] = {"simple", "pattern", "pronounceable", "passphrase",
                               "site",   "list",    "settings",      "about"};
        const auto showSite = [&](const char* host) {
            ui.edtSiteHost->setFocus();
            ui.edtSiteHost->selectAll();
            QTest::keyClicks(ui.edtSiteHost, QString::fromLatin1(host));
            ui.btnGenerate->setFocus();
            ui.btnGenerate->click();
            QApplication::processEvents();
        };
        for (int page = 0; page < kw::TfrmMain::PageCount; ++page) {
            if (!onlyPage.isEmpty() && onlyPage != names[page]) continue;
            ui.lvPages->setCurrentRow(page);
            if (page == kw::TfrmMain::PageSite) {
                showSite("aeon.co.jp");
                window.grab().save(QStringLiteral("%1/site-warning-%2.png").arg(folder, langId));
                showSite("posteo.de");
                window.grab().save(QStringLiteral("%1/site-leftout-%2.png").arg(folder, langId));
                showSite("apple.com");
            }
            if (page == kw::TfrmMain::PageSimple) ui.edtPassword->setText(QStringLiteral("k7#Qm2!xRw9p"));
            if (page == kw::TfrmMain::PagePassphrase) {
                // The Japanese window shows the Japanese list, which is offered but never the default.
                if (langId == QLatin1String("1041")) {
                    ui.cbxPassphraseList->setCurrentIndex(7);
                    emit ui.cbxPassphraseList->activated(7);
                }
                ui.btnGenerate->click();
            }
            ui.StatusBar->showMessage(ui.lvPages->currentRow() == 0 ? ui.chkUseLowCase->statusTip()
                                                                    : QString());
            QApplication::processEvents();
            if (page == kw::TfrmMain::PageList) {
                // One picture during a run (taken where the run lets window events through), one after it.
                ui.edtPswListCount->setText(QStringLiteral("20000"));
                QTimer during;
                bool taken = false;
                QObject::connect(&during, &QTimer::timeout, [&] {
                    if (taken || !ui.btnGenerateList->text().contains(QStringLiteral("(4"))) return;
                    taken = true;
                    window.grab().save(QStringLiteral("%1/list-running-%2.png").arg(folder, langId));
                });
                during.start(0);
                ui.btnGenerateList->click();
                during.stop();
                ui.StatusBar->showMessage(ui.memPasswordsList->statusTip());
                QApplication::processEvents();
            }
            window.grab().save(
                QStringLiteral("%1/%2-%3.png").arg(folder, QLatin1String(names[page]), langId));
        }
        {
            ui.lvPages->setCurrentRow(kw::TfrmMain::PageSimple);
            ui.btnGenerate->click();
            ui.StatusBar->showMessage(kw::ToQ(kw::Text(916)));
            QApplication::processEvents();
            window.grab().save(QStringLiteral("%1/message-%2.png").arg(folder, langId));
            ui.StatusBar->clearMessage();
        }
        if (help) {
            // The screen's pixels around the window's frame, once the page has loaded and settled.
            const auto shoot = [&](QAbstractButton* button, const char* name) {
                button->click();
                kw::TfrmBrowser* browser = kw::TfrmBrowser::Instance();
                QSignalSpy done(browser, &kw::TfrmBrowser::DocumentComplete);
                (void)done.wait(60000);
                (void)QTest::qWaitForWindowExposed(browser);
                QTest::qWait(500);  // the window manager's frame drawn
                const QRect frame = browser->frameGeometry();
                QGuiApplication::primaryScreen()
                    ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                    .save(QStringLiteral("%1/%2-%3.png").arg(folder, QLatin1String(name), langId));
            };
            shoot(ui.btnPatternHelp, "help");
            if (kw::TfrmBrowser* browser = kw::TfrmBrowser::Instance()) {
                // Scrolled as a reader does, the screen's pixels taken before anything repaints the window.
                QWidget* view = browser->WB->viewport();
                for (int i = 0; i < 3; ++i) QTest::keyClick(browser->WB, Qt::Key_PageDown);
                QWheelEvent wheel(QPointF(view->rect().center()),
                                  view->mapToGlobal(QPointF(view->rect().center())), QPoint(),
                                  QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(view, &wheel);
                QTest::qWait(500);
                const QRect frame = browser->frameGeometry();
                QGuiApplication::primaryScreen()
                    ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                    .save(QStringLiteral("%1/help-scrolled-%2.png").arg(folder, langId));
            }
            if (QPointer<kw::TfrmBrowser> browser = kw::TfrmBrowser::Instance()) {
                browser->close();
                (void)QTest::qWaitFor([&] { return browser.isNull(); }, 5000);
            }
        }
        window.close();
    }
    return 0;
}
