#include "ui/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "ui/QtText.h"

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
    return Key(settingsFile);
}

SingleInstance::SingleInstance(const QString& settingsFile, QObject* parent)
    : QObject(parent), serverName_(ServerName(settingsFile)), lock_(LockFilePath(settingsFile)) {
    // Only a holder that no longer runs makes a lock stale, however long a copy has been running.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
}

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
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left behind by a copy that was killed; the lock says no live copy owns it.
    QLocalServer::removeServer(serverName_);
    if (!server_->listen(serverName_)) {
        std::fprintf(stderr, "keywright: cannot listen on %s: %s\n", qPrintable(serverName_),
                     qPrintable(server_->errorString()));
        return false;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::Answer);
    return true;
}

void SingleInstance::Answer() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto read = [this, socket] {
            if (!socket->canReadLine()) return;
            const bool wake = socket->readLine() == WakeRequest.toByteArray();
            socket->write(WakeAnswer.data(), WakeAnswer.size());
            socket->flush();
            socket->disconnectFromServer();
            if (wake) emit WakeRequested();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        read();  // the request may be in already
    }
}

bool SingleInstance::TryWake(const QDeadlineTimer& deadline) {
    const auto left = [&] { return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)); };
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(std::min(left(), 1000))) return false;
    // Connected: the running copy answers once its event loop runs, which may take a while on a busy
    // machine while it is still starting.
    socket.write(WakeRequest.data(), WakeRequest.size());
    if (!socket.waitForBytesWritten(left())) return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(left())) return false;
    return socket.readLine() == WakeAnswer.toByteArray();
}

}  // namespace kw
