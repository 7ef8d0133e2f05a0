#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <QWidget>
#include <optional>

class QWebEngineView;

namespace kw {

class Settings;

// The scheme of the help pages' addresses (res://<escaped executable path>/<resource name>).
inline constexpr char HelpScheme[] = "res";

// Start-up, before the application object exists: registers HelpScheme with the web engine and, when the
// program runs as root (where the engine's sandbox cannot start), turns the sandbox off. Creates nothing
// of the engine itself.
void PrepareHelpWindowSupport();

// One embedded help resource as served: its content type and bytes.
struct HelpResource {
    QByteArray contentType;
    QByteArray bytes;
};

// The resource a help address asks for (HTML resources of the executable, the name compared without
// regard to case), or nothing when there is none.
std::optional<HelpResource> LookUpHelpResource(const QUrl& url);

// Serves HelpScheme from the executable's own resources; an unknown name fails as "not found", for which
// the engine shows its own error page.
class HelpSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;
};

// The address of the pattern help in the current interface language (res://…/Help_0409). Raises the
// internal check failure when no language is current.
QUrl HelpPageUrl();

// The donation page's address for the current language and the executable's file version.
QUrl DonationPageUrl();

// The help window: one at most, created on the first request, reused while open, destroyed when closed.
// The web engine is created with it, not before.
class TfrmBrowser : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultWidth = 615;
    static constexpr int DefaultHeight = 460;

    // The window while it exists, else null.
    static TfrmBrowser* Instance();

    // Opens the pattern help (caption text 700) / the donation page (caption text 701), creating the window
    // as a tool window of `owner` when there is none.
    static TfrmBrowser* OpenHelp(QWidget* owner);
    static TfrmBrowser* OpenWebPage(QWidget* owner, const QUrl& address);

    ~TfrmBrowser() override;

    QWebEngineView* WB = nullptr;

signals:
    // After each document has finished loading (and was activated), with the engine's success flag.
    void DocumentComplete(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    explicit TfrmBrowser(QWidget* owner);
    static TfrmBrowser* Ensure(QWidget* owner);
    void Navigate(const QUrl& address, int captionId);
    void ApplyPlacement();
    void SavePlacement();
    void ActivateDocument(bool ok);

    bool placed_ = false;
};

}  // namespace kw
