// Copies a password as the window does, then has a second process read the system's clipboard back:
// the formats that keep it out of the clipboard history and the cloud, with their data, and none of them
// when the user lets passwords in. Needs the system's clipboard (a display under Wine), so it is not a
// ctest test: scripts/test-windows.sh runs it. Exit status 0 when everything was found as expected.
#include <windows.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <string>

#include "ui/ClipboardHistory.h"

namespace {

// The reading side, plain Win32 as any other program: every registered format with its bytes in hex,
// and the text. Retries while the other process still holds the clipboard open.
int ReadClipboard() {
    for (int attempt = 0; !::OpenClipboard(nullptr); ++attempt) {
        if (attempt == 200) return 2;
        ::Sleep(50);
    }
    for (UINT format = 0; (format = ::EnumClipboardFormats(format)) != 0;) {
        wchar_t name[256];
        const int length = ::GetClipboardFormatNameW(format, name, 256);
        const HANDLE data = ::GetClipboardData(format);
        if (format == CF_UNICODETEXT && data != nullptr) {
            const auto* text = static_cast<const wchar_t*>(::GlobalLock(data));
            std::printf("text %ls\n", text ? text : L"");
            ::GlobalUnlock(data);
        }
        if (length <= 0) continue;
        std::printf("format %ls", name);
        if (data != nullptr) {
            const auto* bytes = static_cast<const unsigned char*>(::GlobalLock(data));
            const SIZE_T size = ::GlobalSize(data);
            std::printf(" ");
            for (SIZE_T i = 0; bytes != nullptr && i < size; ++i) std::printf("%02x", bytes[i]);
            ::GlobalUnlock(data);
        }
        std::printf("\n");
    }
    ::CloseClipboard();
    return 0;
}

bool Has(const QString& seen, const QString& line) {
    return seen.split(QLatin1Char('\n')).contains(line);
}

bool HasFormat(const QString& seen, const QString& name) {
    for (const QString& line : seen.split(QLatin1Char('\n')))
        if (line == QStringLiteral("format ") + name ||
            line.startsWith(QStringLiteral("format ") + name + QLatin1Char(' ')))
            return true;
    return false;
}

// Copies `text` marked as the window marks it, then reads it back through a second process while this
// one keeps serving the clipboard (the data is rendered on request, through our event loop).
QString CopyAndReadBack(const QString& text, bool keepOutOfHistory) {
    auto* mime = new QMimeData;
    mime->setText(text);
    kw::MarkSecretCopy(*mime, keepOutOfHistory);
    QGuiApplication::clipboard()->setMimeData(mime);
    QProcess reader;
    reader.start(QCoreApplication::applicationFilePath(), {QStringLiteral("read")});
    QString seen;
    while (!reader.waitForFinished(20)) QCoreApplication::processEvents();
    seen = QString::fromLocal8Bit(reader.readAllStandardOutput()).remove(QLatin1Char('\r'));
    return seen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "read") return ReadClipboard();

    QGuiApplication app(argc, argv);
    int failures = 0;
    const auto expect = [&failures](bool ok, const char* what, const QString& seen) {
        if (ok) return;
        ++failures;
        std::fprintf(stderr, "clipboard_probe: %s; the reader saw:\n%s\n", what, qPrintable(seen));
    };

    const QString kept = CopyAndReadBack(QStringLiteral("kept-out-7Qz"), true);
    expect(Has(kept, QStringLiteral("text kept-out-7Qz")), "the password is not on the clipboard", kept);
    expect(HasFormat(kept, QStringLiteral("ExcludeClipboardContentFromMonitorProcessing")),
           "no ExcludeClipboardContentFromMonitorProcessing", kept);
    expect(Has(kept, QStringLiteral("format CanIncludeInClipboardHistory 00000000")),
           "no CanIncludeInClipboardHistory holding a DWORD 0", kept);
    expect(Has(kept, QStringLiteral("format CanUploadToCloudClipboard 00000000")),
           "no CanUploadToCloudClipboard holding a DWORD 0", kept);

    const QString allowed = CopyAndReadBack(QStringLiteral("let-in-3Wx"), false);
    expect(Has(allowed, QStringLiteral("text let-in-3Wx")), "the second password is not on the clipboard",
           allowed);
    for (const char* name : {"ExcludeClipboardContentFromMonitorProcessing", "CanIncludeInClipboardHistory",
                             "CanUploadToCloudClipboard"})
        expect(!HasFormat(allowed, QLatin1String(name)), "a history format marks a copy the user lets in",
               allowed);

    QGuiApplication::clipboard()->clear();
    if (failures == 0) std::printf("clipboard_probe: the formats were read back as expected\n");
    return failures == 0 ? 0 : 1;
}
