#include <QMimeData>

#include "ClipboardHistory.h"

namespace kw {

bool SystemHasClipboardHistory() {
    return true;
}

// The registered formats Windows reads before it keeps a copy ("Cloud Clipboard and Clipboard History
// Formats"). Qt registers a mime name it does not know as a clipboard format of exactly that name.
void MarkSecretCopy(QMimeData& mime, bool keepOutOfHistory) {
    if (!keepOutOfHistory) return;
    const QByteArray dwordZero(4, '\0');
    // Its presence is the mark (clipboard monitors, history and cloud alike); its data is not read.
    mime.setData(QStringLiteral("ExcludeClipboardContentFromMonitorProcessing"), QByteArray(1, '\0'));
    mime.setData(QStringLiteral("CanIncludeInClipboardHistory"), dwordZero);
    mime.setData(QStringLiteral("CanUploadToCloudClipboard"), dwordZero);
}

}  // namespace kw
