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
    return Make({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")},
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
        if (QFile::exists(QString::fromLatin1(path))) QFontDatabase::addApplicationFont(QString::fromLatin1(path));
}

}  // namespace kw
