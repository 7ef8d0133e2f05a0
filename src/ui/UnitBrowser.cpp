#include "ui/UnitBrowser.h"

#include <QApplication>
#include <QBuffer>
#include <QMoveEvent>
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

#include "localization/Language.h"
#include "localization/LanguageStringTable.h"
#include "settings/Settings.h"
#include "support/Error.h"
#include "support/Resources.h"
#include "support/Texts.h"
#include "support/Utils.h"
#include "ui/Fonts.h"
#include "ui/QtText.h"
#include "ui/UnitMain.h"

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

void InstallHelpSchemeHandler() {
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    if (profile->urlSchemeHandler(HelpScheme)) return;
    // Owned by the profile's lifetime: the application object.
    profile->installUrlSchemeHandler(HelpScheme, new HelpSchemeHandler(qApp));
}

const LangInfo& CurrentLanguage(int line) {
    const LangInfo* current = language.current();
    Check(current != nullptr, "UnitMain", line);
    return *current;
}

}  // namespace

void PrepareHelpWindowSupport() {
    // The engine's sandbox needs namespaces that are not available to root; an ordinary user keeps it.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    QWebEngineUrlScheme scheme(HelpScheme);
    // res:///<executable path>/<name>: relative names ("style_css") resolve against the page itself.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
    // The engine shares its GL context with the window's; this must be said before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

std::optional<HelpResource> LookUpHelpResource(const QUrl& url) {
    if (url.scheme().compare(QLatin1String(HelpScheme), Qt::CaseInsensitive) != 0) return std::nullopt;
    const std::u16string name = ResourceNameOf(FromQ(url.path()));
    if (name.empty()) return std::nullopt;
    const auto bytes = FindResource(u"HTML", name);
    if (!bytes) return std::nullopt;
    return HelpResource{QByteArray(HelpResourceContentType(name).data()),
                        QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()))};
}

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

QUrl HelpPageUrl() {
    const LangInfo& current = CurrentLanguage(1180);
    const std::u16string page = HelpPageName(BuiltInString(1), current.langId);
    return QUrl(ToQ(ResourceAddress(ExecutablePath(), page)));
}

QUrl DonationPageUrl() {
    const std::u16string version = OwnFileVersion();
    const LangInfo& current = CurrentLanguage(1195);
    return QUrl(ToQ(DonationAddress(BuiltInString(11), version, current.langId)));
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

TfrmBrowser* TfrmBrowser::Ensure(QWidget* owner) {
    if (frmBrowser) return frmBrowser.data();
    return new TfrmBrowser(owner);
}

TfrmBrowser* TfrmBrowser::OpenHelp(QWidget* owner) {
    TfrmBrowser* window = Ensure(owner);
    window->Navigate(HelpPageUrl(), 700);
    return window;
}

TfrmBrowser* TfrmBrowser::OpenWebPage(QWidget* owner, const QUrl& address) {
    TfrmBrowser* window = Ensure(owner);
    window->Navigate(address, 701);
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

}  // namespace kw
