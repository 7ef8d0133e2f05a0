/*
 * Builds the addresses of the embedded help pages and the donation page, and finds the resource
 * behind a help address. Help pages open in the program's own window, whose view comes back here
 * for their bytes; web addresses go to the desktop or to a replacement opener. Page addresses are
 * built anew at each call, so they follow the current language.
 */
#include "ui/UnitBrowser.h"

#include <QDesktopServices>

#include "localization/Language.h"
#include "localization/LanguageStringTable.h"
#include "support/Error.h"
#include "support/MessageText.h"
#include "support/Resources.h"
#include "support/Utils.h"
#include "ui/AboutPage.h"
#include "ui/QtText.h"
#include "ui/UnitBrowserWindow.h"
#include "ui/UnitMain.h"

namespace kw {

namespace {

const LangInfo& CurrentLanguage(int line) {
    const LangInfo* current = language.current();
    Check(current != nullptr, "UnitMain", line);
    return *current;
}

}  // namespace

std::optional<HelpResource> LookUpHelpResource(const QUrl& url) {
    if (url.scheme().compare(QLatin1String(HelpScheme), Qt::CaseInsensitive) != 0) return std::nullopt;
    const std::u16string name = ResourceNameOf(FromQ(url.path(QUrl::FullyDecoded)));
    if (name.empty()) return std::nullopt;
    const auto bytes = FindResource(u"HTML", name);
    if (!bytes) return std::nullopt;
    // The content type is read up to its terminating zero, the bytes by their size, so they may
    // contain zeros.
    return HelpResource{QByteArray(HelpResourceContentType(name).data()),
                        QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()))};
}

QUrl ResourceUrl(std::u16string_view executablePath, std::u16string_view name) {
    const std::u16string address = ResourceAddress(executablePath, name);
    // Drops "res" and "://", 3 + 3 = 6 characters.
    QString path = ToQ(address).mid(int(std::char_traits<char>::length(HelpScheme)) + 3);
    // A Windows path ("C:%5C…") has no leading slash; the empty authority wants one before the path.
    if (!path.startsWith(QLatin1Char('/'))) path.prepend(QLatin1Char('/'));
    QUrl url;
    url.setScheme(QLatin1String(HelpScheme));
    url.setHost(QString());
    // DecodedMode takes "%" literally: "%5C" in the text is stored as "%255C", and the
    // FullyDecoded path in LookUpHelpResource gives "%5C" back.
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

QUrl HelpPageUrl() {
    const LangInfo& current = CurrentLanguage(1180);
    return ResourceUrl(ExecutablePath(), HelpPageName(BuiltInString(1), current.langId));
}

QUrl DonationPageUrl() {
    const std::u16string version = OwnFileVersion();
    const LangInfo& current = CurrentLanguage(1195);
    return QUrl(ToQ(DonationAddress(BuiltInString(11), version, current.langId)));
}

QWidget* OpenHelpWindow(QWidget* owner) {
    return TfrmBrowser::Open(owner, HelpPageUrl(), 700);
}

namespace {

// Created at first use; an empty function means the desktop handles the address.
std::function<bool(const QUrl&)>& ExternalOpener() {
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

}  // namespace

bool OpenExternalUrl(const QUrl& address) {
    if (const auto& opener = ExternalOpener()) return opener(address);
    return QDesktopServices::openUrl(address);
}

SeamGuard ReplaceExternalOpener(std::function<bool(const QUrl&)> opener) {
    return SeamGuard(ExternalOpener(), std::move(opener));
}

bool OpenDonationPage() {
    return OpenExternalUrl(DonationPageUrl());
}

void RetranslateHelpWindow() {
    // Never creates a window. Passing caption 700 again makes Navigate look the title up in the
    // new language.
    if (TfrmBrowser* window = TfrmBrowser::Instance()) window->Navigate(HelpPageUrl(), 700);
}

}  // namespace kw
