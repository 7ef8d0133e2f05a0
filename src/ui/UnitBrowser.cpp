#include "ui/UnitBrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "localization/Language.h"
#include "localization/LanguageStringTable.h"
#include "support/Error.h"
#include "support/Resources.h"
#include "support/Texts.h"
#include "support/Utils.h"
#include "ui/Dialogs.h"
#include "ui/QtText.h"
#include "ui/UnitMain.h"

namespace kw {

namespace {

// Set by the module's registration; stays for the life of the process (the module is never unloaded:
// its window may outlive any one request).
HelpBrowserModule* helpModule = nullptr;
QStringList testFolders;

const LangInfo& CurrentLanguage(int line) {
    const LangInfo* current = language.current();
    Check(current != nullptr, "UnitMain", line);
    return *current;
}

// The module, loaded on the first call; null with `error` set when it cannot be.
HelpBrowserModule* LoadHelpModule(QString& error) {
    if (helpModule) return helpModule;
    QStringList tried;
    for (const QString& folder : HelpModuleFolders()) {
        const QString path = QDir(folder).absoluteFilePath(QLatin1String(HelpModuleFileName));
        if (!QFileInfo::exists(path)) {
            tried << path;
            continue;
        }
        QLibrary library(path);
        if (library.load() && helpModule) return helpModule;
        error = library.errorString();
        return nullptr;
    }
    error = QStringLiteral("The file was not found; looked for:\n") + tried.join(QLatin1Char('\n'));
    return nullptr;
}

QWidget* Open(QWidget* owner, Dialogs& dialogs, const QUrl& address, int captionId) {
    QString error;
    HelpBrowserModule* module = LoadHelpModule(error);
    if (!module) {
        dialogs.Warning(
            owner,
            QStringLiteral("The help window cannot be shown: its module %1 could not be loaded.\n\n%2")
                .arg(QLatin1String(HelpModuleFileName), error),
            ToQ(Text(captionId)));
        return nullptr;
    }
    return module->Open(owner, address, captionId);
}

}  // namespace

std::optional<HelpResource> LookUpHelpResource(const QUrl& url) {
    if (url.scheme().compare(QLatin1String(HelpScheme), Qt::CaseInsensitive) != 0) return std::nullopt;
    const std::u16string name = ResourceNameOf(FromQ(url.path()));
    if (name.empty()) return std::nullopt;
    const auto bytes = FindResource(u"HTML", name);
    if (!bytes) return std::nullopt;
    return HelpResource{QByteArray(HelpResourceContentType(name).data()),
                        QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()))};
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

void RegisterHelpBrowserModule(HelpBrowserModule* module) {
    helpModule = module;
}

QStringList HelpModuleFolders() {
    if (!testFolders.isEmpty()) return testFolders;
    const QString own = QCoreApplication::applicationDirPath();
    return {own, QDir(own).absoluteFilePath(QString::fromUtf8(KW_HELP_MODULE_RELATIVE_DIR)),
            QString::fromUtf8(KW_HELP_MODULE_DIR)};
}

void SetHelpModuleFoldersForTesting(const QStringList& folders) {
    testFolders = folders;
}

QWidget* OpenHelpWindow(QWidget* owner, Dialogs& dialogs) {
    return Open(owner, dialogs, HelpPageUrl(), 700);
}

QWidget* OpenDonationWindow(QWidget* owner, Dialogs& dialogs) {
    return Open(owner, dialogs, DonationPageUrl(), 701);
}

}  // namespace kw
