#include <QLocalServer>
#include <QLocalSocket>
#include <algorithm>

#include "ui/WakeChannel.h"

namespace kw {

namespace {

class PipeListener final : public WakeListener {
public:
    explicit PipeListener(Handler handler) : handler_(std::move(handler)) {
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        connect(&server_, &QLocalServer::newConnection, this, &PipeListener::Accept);
    }

    bool Listen(const QString& address, QString* error) {
        QLocalServer::removeServer(address);
        if (server_.listen(address)) return true;
        if (error) *error = server_.errorString();
        return false;
    }

private:
    void Accept() {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            const auto read = [this, socket] {
                if (!socket->canReadLine()) return;
                const QByteArray answer = handler_(socket->readLine());
                socket->write(answer);
                socket->flush();
                socket->disconnectFromServer();
            };
            connect(socket, &QLocalSocket::readyRead, this, read);
            read();  // the request may be in already
        }
    }

    Handler handler_;
    QLocalServer server_;
};

}  // namespace

QString WakeAddress(const QString&, const QString& key) {
    return key;  // a pipe name; pipes are the session's, and the server admits only this user
}

std::unique_ptr<WakeListener> WakeListener::Listen(const QString& address, Handler handler, QString* error) {
    auto listener = std::make_unique<PipeListener>(std::move(handler));
    if (!listener->Listen(address, error)) return nullptr;
    return listener;
}

std::optional<QByteArray> AskListener(const QString& address, QByteArrayView request,
                                      const QDeadlineTimer& deadline) {
    const auto left = [&] { return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)); };
    QLocalSocket socket;
    socket.connectToServer(address);
    if (!socket.waitForConnected(std::min(left(), 1000))) return std::nullopt;
    // Connected: the running copy answers once its event loop runs, which may take a while on a busy
    // machine while it is still starting.
    socket.write(request.data(), request.size());
    if (!socket.waitForBytesWritten(left())) return std::nullopt;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(left())) return std::nullopt;
    return socket.readLine();
}

}  // namespace kw
