#include "ui/QtResources.h"

#include <QFile>
#include <QIcon>
#include <map>
#include <string>

#include "localization/Language.h"
#include "support/Resources.h"
#include "ui/QtText.h"

// The pictures and language files live in a static library, whose resource initialiser the linker would
// otherwise drop.
static void InitUiResources() {
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(help);
}

namespace kw {

void InitQtResources() {
    InitUiResources();
}

void InstallQtResourceLookup() {
    InitUiResources();
    // The lookup hands out views that must stay valid, so every resource read is kept for the run.
    auto cache = std::make_shared<std::map<QString, QByteArray>>();
    InstallResourceLookup(
        [cache](std::u16string_view type, std::u16string_view name) -> std::optional<std::string_view> {
            const QString folder = ToQ(type).toLower();
            const QString path = folder == QLatin1String("lang")
                                     ? QStringLiteral(":/lang/%1.lng").arg(ToQ(name))
                                     : QStringLiteral(":/%1/%2").arg(folder, ToQ(name).toLower());
            auto it = cache->find(path);
            if (it == cache->end()) {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
                it = cache->emplace(path, file.readAll()).first;
            }
            return std::string_view(it->second.constData(), static_cast<size_t>(it->second.size()));
        });
}

QIcon ApplicationIcon() {
    InitUiResources();
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/app/keywright-%1.png").arg(size), QSize(size, size));
    return icon;
}

void PrepareLanguages() {
    InstallQtResourceLookup();
    language.LoadLanguageList();
    InstallLanguageTextLookup();
}

}  // namespace kw
