#pragma once

#include <QByteArray>
#include <QUrl>
#include <functional>
#include <optional>
#include <string_view>

#include "support/Seam.h"

class QWidget;

namespace kw {

// The scheme of the help pages' addresses (res://<escaped executable path>/<resource name>).
inline constexpr char HelpScheme[] = "res";

// One embedded help resource: its content type and bytes.
struct HelpResource {
    QByteArray contentType;
    QByteArray bytes;
};

// The resource a help address asks for (HTML resources of the executable, the name compared without
// regard to case), or nothing when there is none.
std::optional<HelpResource> LookUpHelpResource(const QUrl& url);

// The address of the executable's resource `name` as a URL whose path holds the address text after
// "res://" as it is: characters such as "#", "?" and "%" in the executable's path stay part of the path,
// so relative names in a page still resolve next to it.
QUrl ResourceUrl(std::u16string_view executablePath, std::u16string_view name);

// The address of the pattern help in the current interface language (res://…/Help_0409). Raises the
// internal check failure when no language is current.
QUrl HelpPageUrl();

// The donation page's address for the current language and the executable's file version.
QUrl DonationPageUrl();

// The help request: opens the help page of the current language in the one help window, creating it as
// a tool window of `owner` when there is none; the window.
QWidget* OpenHelpWindow(QWidget* owner);

// Hands an address to the desktop (its web browser or mail program); false when nothing took it.
bool OpenExternalUrl(const QUrl& address);
// The test seam: `opener` stands in for the desktop while the guard lasts.
SeamGuard ReplaceExternalOpener(std::function<bool(const QUrl&)> opener);

// The donation request: the page opens in the user's web browser, which shows its address and
// certificate, never inside the program. False when no program took the address.
bool OpenDonationPage();

// After a change of the interface language: an open help window follows (caption and page).
void RetranslateHelpWindow();

}  // namespace kw
