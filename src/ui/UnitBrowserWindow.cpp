#include "ui/UnitBrowserWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QMoveEvent>
#include <QOpenGLContext>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

#include <malloc.h>
#include <unistd.h>

#include "settings/Settings.h"
#include "support/Texts.h"
#include "ui/Fonts.h"
#include "ui/QtText.h"
#include "ui/UnitMain.h"

// Exported by Qt GUI: what the application object does at its start when Qt::AA_ShareOpenGLContexts is
// set.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace kw {

namespace {

// The process-wide help-window reference: set while the window exists.
QPointer<TfrmBrowser> frmBrowser;

// The help window's stored geometry lives in the main window's settings; none while they are gone (the
// main window's destructor writes and drops them before its child windows go).
Settings* HelpSettings() {
    TfrmMain* main = MainWindow();
    return main ? main->settings() : nullptr;
}

// Once, before the engine's first object: the module is loaded after the application object exists,
// which is still early enough for the engine (its schemes are fixed when the first profile is made).
void PrepareEngine() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    // The engine's sandbox needs namespaces that are not available to root; an ordinary user keeps it.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QWebEngineUrlScheme scheme(HelpScheme);
    // res:///<executable path>/<name>: relative names ("style_css") resolve against the page itself.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
    // The engine shares its GL context with the windows' and crashes without one. Asking for it with
    // Qt::AA_ShareOpenGLContexts before the application object exists would make every start-up create
    // it (most of what the engine used to cost there); made here, only the help window pays. Creating
    // it may fail (no OpenGL at all): the engine then draws in software. It lives as long as the process.
    if (!QOpenGLContext::globalShareContext()) {
        auto* context = new QOpenGLContext;
        context->create();
        qt_gl_set_global_share_context(context);
    }
}

void InstallHelpSchemeHandler() {
    PrepareEngine();
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    if (profile->urlSchemeHandler(HelpScheme)) return;
    // Owned by the profile's lifetime: the application object.
    profile->installUrlSchemeHandler(HelpScheme, new HelpSchemeHandler(qApp));
}

}  // namespace

void HelpSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const auto resource = LookUpHelpResource(job->requestUrl());
    if (!resource) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* device = new QBuffer(job);
    device->setData(resource->bytes);
    job->reply(resource->contentType, device);
}

// ---- the window

TfrmBrowser* TfrmBrowser::Instance() {
    return frmBrowser.data();
}

TfrmBrowser::TfrmBrowser(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setObjectName(QStringLiteral("frmBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(TahomaFont(11));
    resize(500, 369);
    InstallHelpSchemeHandler();

    WB = new QWebEngineView(this);
    WB->setObjectName(QStringLiteral("WB"));
    WB->setAccessibleName(QStringLiteral("Help page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WB);
    connect(WB, &QWebEngineView::loadFinished, this, &TfrmBrowser::ActivateDocument);
    frmBrowser = this;
}

TfrmBrowser::~TfrmBrowser() {
    if (frmBrowser == this) frmBrowser = nullptr;
    // The page and its engine objects go with the view; give their memory back to the system.
    delete WB;
    WB = nullptr;
    ::malloc_trim(0);
}

TfrmBrowser* TfrmBrowser::Open(QWidget* owner, const QUrl& address, int captionId) {
    TfrmBrowser* window = frmBrowser ? frmBrowser.data() : new TfrmBrowser(owner);
    window->Navigate(address, captionId);
    return window;
}

void TfrmBrowser::Navigate(const QUrl& address, int captionId) {
    WB->load(address);
    setWindowTitle(ToQ(Text(captionId)));
    if (isVisible()) {
        if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
    } else {
        show();
        activateWindow();
    }
}

void TfrmBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placed_) return;
    placed_ = true;
    ApplyPlacement();
}

void TfrmBrowser::ApplyPlacement() {
    Settings* settings = HelpSettings();
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    const ScreenRect virtualScreen{screen.x(), screen.y(), screen.width(), screen.height()};
    const auto apply = [this](const HelpWindowPlacement& p) {
        move(p.left, p.top);
        resize(p.width, p.height);
        // A tool window has no task-bar button to bring it back from the minimized state, and it is being
        // shown because the user asked for it: a stored "minimized" opens it normally.
        setWindowState(p.state == HelpWindowMaximized ? Qt::WindowMaximized : Qt::WindowNoState);
    };
    if (settings) {
        settings->ApplyHelpWindowPlacement(virtualScreen, apply);
    } else {
        apply({virtualScreen.left + (virtualScreen.width - DefaultWidth) / 2,
               virtualScreen.top + (virtualScreen.height - DefaultHeight) / 2, DefaultWidth, DefaultHeight,
               HelpWindowNormal});
    }
}

void TfrmBrowser::SavePlacement() {
    Settings* settings = HelpSettings();
    if (!settings || !placed_) return;
    const Qt::WindowStates state = windowState();
    const int stored = state & Qt::WindowMinimized   ? HelpWindowMinimized
                       : state & Qt::WindowMaximized ? HelpWindowMaximized
                                                     : HelpWindowNormal;
    settings->SaveHelpWindowPlacement({x(), y(), width(), height(), stored});
}

void TfrmBrowser::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    SavePlacement();
}

void TfrmBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SavePlacement();
}

void TfrmBrowser::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) SavePlacement();
}

void TfrmBrowser::ActivateDocument(bool ok) {
    // Keys and the wheel go to the page at once, without a first click into it. The page keeps its own
    // scrolling: a help page longer than the window stays reachable.
    WB->setFocus(Qt::OtherFocusReason);
    if (ok) WB->page()->runJavaScript(QStringLiteral("window.focus();"));
    emit DocumentComplete(ok);
}

namespace {

// What the program calls; registered as the module is loaded (or as a test program starts).
class Module final : public HelpBrowserModule {
public:
    QWidget* Open(QWidget* owner, const QUrl& address, int captionId) override {
        return TfrmBrowser::Open(owner, address, captionId);
    }
};

Module module;
[[maybe_unused]] const bool registered = (RegisterHelpBrowserModule(&module), true);

}  // namespace

}  // namespace kw
