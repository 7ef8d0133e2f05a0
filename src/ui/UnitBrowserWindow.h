#pragma once

// The help window itself: built into the keywright_help module, the only part of the program that uses
// Qt WebEngine.

#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <QWidget>

#include "ui/UnitBrowser.h"

class QWebEngineView;

namespace kw {

// Serves HelpScheme from the executable's own resources; an unknown name fails as "not found", for which
// the engine shows its own error page.
class HelpSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;
};

// The help window: one at most, created on the first request, reused while open, destroyed when closed.
// The web engine is created with it, not before.
class TfrmBrowser : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultWidth = 615;
    static constexpr int DefaultHeight = 460;

    // The window while it exists, else null.
    static TfrmBrowser* Instance();

    // Opens `address` with the caption text `captionId` (700 help, 701 donation), creating the window as
    // a tool window of `owner` when there is none.
    static TfrmBrowser* Open(QWidget* owner, const QUrl& address, int captionId);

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
    void Navigate(const QUrl& address, int captionId);
    void ApplyPlacement();
    void SavePlacement();
    void ActivateDocument(bool ok);

    bool placed_ = false;
};

}  // namespace kw
