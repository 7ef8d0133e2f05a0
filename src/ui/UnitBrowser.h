#pragma once

#include <QByteArray>
#include <QStringList>
#include <QUrl>
#include <optional>

class QWidget;

namespace kw {

class Dialogs;

// The scheme of the help pages' addresses (res://<escaped executable path>/<resource name>).
inline constexpr char HelpScheme[] = "res";

// One embedded help resource as served: its content type and bytes.
struct HelpResource {
    QByteArray contentType;
    QByteArray bytes;
};

// The resource a help address asks for (HTML resources of the executable, the name compared without
// regard to case), or nothing when there is none.
std::optional<HelpResource> LookUpHelpResource(const QUrl& url);

// The address of the pattern help in the current interface language (res://…/Help_0409). Raises the
// internal check failure when no language is current.
QUrl HelpPageUrl();

// The donation page's address for the current language and the executable's file version.
QUrl DonationPageUrl();

// The help window lives in a module of its own (it alone needs the web engine, whose libraries cost
// start-up time and memory), loaded on the first help request. This is all the program sees of it.
class HelpBrowserModule {
public:
    // Opens `address` with the caption text `captionId` in the one help window, creating it as a tool
    // window of `owner` when there is none; the window.
    virtual QWidget* Open(QWidget* owner, const QUrl& address, int captionId) = 0;

protected:
    ~HelpBrowserModule() = default;
};

// Called by the module as it is loaded (or by a program that links the help window in).
void RegisterHelpBrowserModule(HelpBrowserModule* module);

// The file name of the module and the folders searched for it, in order: the executable's own folder,
// then the installed library folder (relative to the executable, then absolute).
inline constexpr char HelpModuleFileName[] = "keywright_help.so";
QStringList HelpModuleFolders();
// Tests point the search elsewhere; an empty list restores the default.
void SetHelpModuleFoldersForTesting(const QStringList& folders);

// The help / donation request: loads the module when needed and opens the page. When the module cannot
// be loaded, says so in a warning box through `dialogs` and returns null.
QWidget* OpenHelpWindow(QWidget* owner, Dialogs& dialogs);
QWidget* OpenDonationWindow(QWidget* owner, Dialogs& dialogs);

}  // namespace kw
