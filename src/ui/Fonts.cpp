#include "ui/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace kw {

namespace {

QFont Make(const QStringList& families, int pixelHeight, bool bold) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

QFont TahomaFont(int pixelHeight, bool bold) {
    // The CJK faces come right after the Latin ones, so that Chinese and Japanese texts get a face
    // drawn for small sizes rather than whatever the system's fallback picks.
    return Make({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                 QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans CJK SC")},
                pixelHeight, bold);
}

QFont CourierFont(int pixelHeight, bool bold) {
    QFont font = Make({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                       QStringLiteral("DejaVu Sans Mono")},
                      pixelHeight, bold);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

void RegisterFallbackFonts() {
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) return;
    // Debian's fonts-wine keeps its faces in Wine's own folder, outside fontconfig's path.
    for (const char* path : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
        if (QFile::exists(QString::fromLatin1(path)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(path));
}

}  // namespace kw
