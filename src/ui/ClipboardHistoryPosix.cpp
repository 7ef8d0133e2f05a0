#include <QMimeData>

#include "ClipboardHistory.h"

namespace kw {

bool SystemHasClipboardHistory() {
    return false;
}

void MarkSecretCopy(QMimeData& mime, bool /*keepOutOfHistory*/) {
    // Clipboard managers leave entries marked so out of their history.
    mime.setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
}

}  // namespace kw
