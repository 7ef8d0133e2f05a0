#include "ui/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "ui/QtText.h"
#include "ui/WakeChannel.h"

namespace kw {

namespace {

constexpr QByteArrayView WakeRequest = "raise\n";
constexpr QByteArrayView WakeAnswer = "ok\n";

// The user's own folder for sockets and locks (XDG_RUNTIME_DIR; Qt makes a private one when it is unset).
const QString& RuntimeFolder() {
    static const QString folder = [] {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        return runtime.isEmpty() ? QDir::tempPath() : runtime;
    }();
    return folder;
}

// The same file however it was named: symbolic links and ".." resolved, the missing part kept as given.
QString FullPath(const QString& settingsFile) {
    std::error_code error;
    const auto path = std::filesystem::weakly_canonical(std::filesystem::path(FromQ(settingsFile)), error);
    return error ? QFileInfo(settingsFile).absoluteFilePath() : ToQ(path.u16string());
}

QString Key(const QString& settingsFile) {
    const QByteArray digest = QCryptographicHash::hash(
        (RuntimeFolder() + QLatin1Char('\n') + FullPath(settingsFile)).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("keywright-") + QString::fromLatin1(digest.toHex().left(24));
}

}  // namespace

QString SingleInstance::LockFilePath(const QString& settingsFile) {
    return RuntimeFolder() + QLatin1Char('/') + Key(settingsFile) + QStringLiteral(".lock");
}

QString SingleInstance::ServerName(const QString& settingsFile) {
    return WakeAddress(RuntimeFolder(), Key(settingsFile));
}

SingleInstance::SingleInstance(const QString& settingsFile, QObject* parent)
    : QObject(parent), serverName_(ServerName(settingsFile)), lock_(LockFilePath(settingsFile)) {
    // Only a holder that no longer runs makes a lock stale, however long a copy has been running.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Start SingleInstance::Begin(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (lock_.tryLock(0)) {
            Listen();
            return Start::First;
        }
        if (lock_.error() != QLockFile::LockFailedError) {
            // The runtime folder cannot hold the lock: run unguarded rather than not at all.
            std::fprintf(stderr, "keywright: cannot lock %s; not guarded against a second copy\n",
                         qPrintable(QDir::toNativeSeparators(lock_.fileName())));
            return Start::First;
        }
        // A lock in this process's own name was left by a copy that was killed and whose process number
        // came round again to this one (Wine hands out small numbers again at once): it is stale.
        qint64 holder = 0;
        if (lock_.getLockInfo(&holder, nullptr, nullptr) && holder == QCoreApplication::applicationPid() &&
            lock_.removeStaleLockFile())
            continue;
        if (TryWake(deadline)) return Start::WokeRunning;
        if (deadline.hasExpired()) return Start::Unreachable;
        // The running copy may still be starting (not listening yet), or may just have ended.
        QThread::msleep(100);
    }
}

bool SingleInstance::Listen() {
    QString error;
    listener_ = WakeListener::Listen(
        serverName_,
        [this](const QByteArray& request) {
            if (request == WakeRequest.toByteArray()) emit WakeRequested();
            return WakeAnswer.toByteArray();
        },
        &error);
    if (!listener_) {
        std::fprintf(stderr, "keywright: cannot listen on %s: %s\n",
                     qPrintable(QDir::toNativeSeparators(serverName_)), qPrintable(error));
        return false;
    }
    return true;
}

bool SingleInstance::TryWake(const QDeadlineTimer& deadline) {
    return AskListener(serverName_, WakeRequest, deadline) == WakeAnswer.toByteArray();
}

}  // namespace kw
