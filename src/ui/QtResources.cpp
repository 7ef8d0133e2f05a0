#include "ui/QtResources.h"

#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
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

namespace {

// Qt decodes a picture as soon as it is added to an icon. This engine decodes each of its two pictures when
// it is first drawn at that scale: a 1x screen never decodes the 2x ones, and a page's pictures wait until
// the page is shown.
class OnDemandIconEngine final : public QIconEngine {
public:
    OnDemandIconEngine(QString normal, QString doubled, QSize size)
        : normal_(std::move(normal)), doubled_(std::move(doubled)), size_(size) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        For(rect.size() * scale).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return For(size).pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return For(size).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {size_, size_ * 2}; }
    QIconEngine* clone() const override { return new OnDemandIconEngine(normal_, doubled_, size_); }
    QString key() const override { return QStringLiteral("OnDemandIconEngine"); }
    bool isNull() override { return false; }

private:
    // The picture for a size in device pixels: the doubled one above the normal size.
    QIcon& For(const QSize& size) {
        const bool large = size.width() > size_.width() || size.height() > size_.height();
        QIcon& icon = large ? doubledIcon_ : normalIcon_;
        if (icon.isNull()) icon.addFile(large ? doubled_ : normal_, large ? size_ * 2 : size_);
        return icon;
    }

    QString normal_, doubled_;
    QSize size_;
    QIcon normalIcon_, doubledIcon_;
};

}  // namespace

QIcon PictureIcon(const QString& name, QSize size) {
    InitUiResources();
    return QIcon(
        new OnDemandIconEngine(name + QStringLiteral(".png"), name + QStringLiteral("@2x.png"), size));
}

QIcon ApplicationIcon() {
    InitUiResources();
    QIcon icon;
    // Up to 64 pixels: an X window sends every size of its icon to the display at start-up, and the 128 and
    // 256 pixel pictures were nine tenths of that. Menus, docks and task switchers take the large sizes from
    // the installed icon theme (the desktop entry names it); Windows takes them from the executable.
    for (const int size : {16, 22, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/app/keywright-%1.png").arg(size), QSize(size, size));
    return icon;
}

void PrepareLanguages() {
    InstallQtResourceLookup();
    language.LoadLanguageList();
    InstallLanguageTextLookup();
}

}  // namespace kw
