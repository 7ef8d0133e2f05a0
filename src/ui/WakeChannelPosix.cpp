/*
 * Exchanges one line each way over a Unix stream socket, with an event-driven side that answers
 * and a blocking side that asks. The listener never waits: notifiers on its non-blocking sockets
 * lead from Accept to Read, which hands a complete line to the handler, sends the answer and ends
 * in Drop. Open connections live in a map keyed by descriptor number, and a timer for each drops a
 * peer that takes too long. AskListener runs straight through connect, send and receive, and every
 * wait goes through WaitReady, so the caller's deadline bounds the whole exchange.
 */
#include <QFile>
#include <QSocketNotifier>
#include <QTimerEvent>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "support/UniqueHandle.h"
#include "ui/WakeChannel.h"

namespace kw {

namespace {

using FileDescriptor = UniqueHandle<int, -1, &::close>;

bool SocketAddress(const QString& address, sockaddr_un* out, QString* error) {
    const QByteArray path = QFile::encodeName(address);
    *out = sockaddr_un{};
    out->sun_family = AF_UNIX;
    // Counts encoded bytes, not characters, and keeps one for the terminating zero that the
    // cleared struct supplies: with Linux's 108-byte sun_path, 107 bytes fit and 108 do not. An
    // empty path is refused because Linux reads a leading zero byte as an abstract name, not a
    // file.
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof(out->sun_path)) {
        if (error) *error = QStringLiteral("the path is too long for a socket");
        return false;
    }
    std::memcpy(out->sun_path, path.constData(), static_cast<size_t>(path.size()));
    return true;
}

// Reads errno, so call it before any other system call can overwrite the reason.
QString SystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

class SocketListener final : public WakeListener {
public:
    SocketListener(FileDescriptor fd, QString path, Handler handler, std::chrono::milliseconds peerTime)
        : fd_(std::move(fd)),
          path_(std::move(path)),
          handler_(std::move(handler)),
          peerTime_(peerTime),
          notifier_(fd_.get(), QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, &SocketListener::Accept);
    }

    ~SocketListener() override {
        // Each entry's notifier goes before its descriptor closes, as members are destroyed in
        // reverse order.
        connections_.clear();
        ::unlink(QFile::encodeName(path_).constData());
    }

protected:
    void timerEvent(QTimerEvent* event) override {
        // Returns straight after the drop, because erasing the entry invalidates the loop's
        // iterator.
        for (const auto& [fd, connection] : connections_)
            if (connection.timer == event->timerId()) return Drop(fd);
    }

private:
    // Keep fd declared before notifier: the notifier must be destroyed while its descriptor is
    // still open.
    struct Connection {
        FileDescriptor fd;
        std::unique_ptr<QSocketNotifier> notifier;
        int timer = 0;  // the peer's time
        wake::LineReader request;
    };

    void Accept() {
        for (;;) {
            // Non-blocking, so that Read can empty the socket and return to the event loop instead
            // of stalling it.
            const int fd = ::accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) return;  // none waiting (or the peer gave up)
            Connection& connection = connections_[fd];
            connection.fd.reset(fd);
            connection.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            // Captures the number, not the entry: Read looks it up again and does nothing if it
            // has been dropped.
            connect(connection.notifier.get(), &QSocketNotifier::activated, this, [this, fd] { Read(fd); });
            connection.timer = startTimer(peerTime_);
            // This may drop the connection, so the reference above must not be used afterwards.
            Read(fd);  // the request may be in already
        }
    }

    void Read(int fd) {
        const auto found = connections_.find(fd);
        if (found == connections_.end()) return;
        wake::LineReader& request = found->second.request;
        for (;;) {
            char buffer[wake::MaxLine];
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // more to come
            if (got <= 0) break;                                               // closed, or an error
            // A line may come in pieces: after the first, Add says More, the next recv finds
            // nothing and Read returns; the entry keeps the partial line until the notifier fires
            // again.
            const auto state = request.Add(QByteArrayView(buffer, got));
            if (state == wake::LineReader::State::Line) {
                const QByteArray answer = handler_(request.line());
                // A short answer into an empty socket buffer: one send takes it whole.
                [[maybe_unused]] const ssize_t sent =
                    ::send(fd, answer.constData(), answer.size(), MSG_NOSIGNAL);
            }
            // An answered line and one that is too long both end the connection, so a peer gets at
            // most one answer.
            if (state != wake::LineReader::State::More) break;
        }
        Drop(fd);
    }

    void Drop(int fd) {
        const auto found = connections_.find(fd);
        if (found == connections_.end()) return;
        Connection& connection = found->second;
        killTimer(connection.timer);
        // Deleting the notifier inside its own signal is safe only later.
        connection.notifier->setEnabled(false);
        connection.notifier.release()->deleteLater();
        // Closes the descriptor. The notifier had to be disabled first, since the next accept may
        // reuse the same number.
        connections_.erase(found);
    }

    FileDescriptor fd_;
    QString path_;
    Handler handler_;
    std::chrono::milliseconds peerTime_;
    // Declared after fd_, which it needs when constructed and must not outlive.
    QSocketNotifier notifier_;
    std::map<int, Connection> connections_;
};

// Waits until `fd` is ready for `events` or the deadline passes (at most `capMs` when not negative).
bool WaitReady(int fd, short events, const QDeadlineTimer& deadline, qint64 capMs = -1) {
    for (;;) {
        // Worked out anew on each pass, so an interrupted poll does not extend the deadline.
        qint64 left = deadline.remainingTime();  // -1: no deadline
        // With a cap of 500, no deadline gives 500 and 200 ms left stays 200. Without a cap, -1
        // reaches poll, which then waits indefinitely.
        if (capMs >= 0) left = left < 0 ? capMs : std::min(left, capMs);
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min<qint64>(left, 1 << 30)));
        // Also true on an error or hang-up, so the caller's next call on the socket must find out
        // which.
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

}  // namespace

QString WakeAddress(const QString& runtimeFolder, const QString& key) {
    return runtimeFolder + QLatin1Char('/') + key + QStringLiteral(".socket");
}

// The mode is set between bind and listen, so no peer can connect before it is in place.
std::unique_ptr<WakeListener> WakeListener::Listen(const QString& address, Handler handler, QString* error,
                                                   std::chrono::milliseconds peerTime) {
    sockaddr_un where;
    if (!SocketAddress(address, &where, error)) return nullptr;
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd) {
        if (error) *error = SystemError();
        return nullptr;
    }
    // A socket left by a copy that was killed; the lock says no live copy owns it.
    ::unlink(where.sun_path);
    // The runtime folder is the user's alone; the socket's own mode says so again.
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
        ::chmod(where.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd.get(), 8) != 0) {
        // Taken before the unlink below, which could change errno.
        if (error) *error = SystemError();
        ::unlink(where.sun_path);
        return nullptr;
    }
    return std::unique_ptr<WakeListener>(
        new SocketListener(std::move(fd), address, std::move(handler), peerTime));
}

std::optional<QByteArray> AskListener(const QString& address, QByteArrayView request,
                                      const QDeadlineTimer& deadline) {
    sockaddr_un where;
    if (!SocketAddress(address, &where, nullptr)) return std::nullopt;
    const FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd) return std::nullopt;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
        // A full queue answers EAGAIN at once: the caller tries again.
        if (errno != EINPROGRESS || !WaitReady(fd.get(), POLLOUT, deadline, wake::ConnectTime.count()))
            return std::nullopt;
        // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
        int failure = 0;
        socklen_t size = sizeof failure;
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0)
            return std::nullopt;
    }
    // Connected: the running copy answers once its event loop runs, which may take a while on a busy
    // machine while it is still starting.
    for (qsizetype sent = 0; sent < request.size();) {
        if (!WaitReady(fd.get(), POLLOUT, deadline)) return std::nullopt;
        const ssize_t now =
            ::send(fd.get(), request.data() + sent, static_cast<size_t>(request.size() - sent), MSG_NOSIGNAL);
        if (now < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (now <= 0) return std::nullopt;
        // send may take only part: after 10 of 30 bytes, the next pass waits again and offers the
        // remaining 20.
        sent += now;
    }
    wake::LineReader answer;
    for (;;) {
        if (!WaitReady(fd.get(), POLLIN, deadline)) return std::nullopt;
        char buffer[wake::MaxLine];
        const ssize_t got = ::recv(fd.get(), buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // The listener hung up before a whole line arrived; a partial answer is discarded.
        if (got <= 0) return std::nullopt;
        switch (answer.Add(QByteArrayView(buffer, got))) {
            case wake::LineReader::State::Line:
                return answer.line();
            case wake::LineReader::State::TooLong:
                return std::nullopt;
            case wake::LineReader::State::More:
                break;
        }
    }
}

}  // namespace kw
