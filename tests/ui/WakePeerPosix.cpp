/*
 * Plays the raw peer over a Unix domain socket and inspects the file that the address names. The
 * constructor makes the one connection that the sending and reading calls share; a refused one is
 * closed and kept as -1, which connected() and the destructor test for. The free functions look
 * only at the file and need no peer.
 */
#include <QDeadlineTimer>
#include <QFile>
#include <algorithm>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "WakePeer.h"

namespace kw::test {

RawPeer::RawPeer(const QString& address) : handle_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    // Zeroed, so a terminator follows the path copied in below.
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(address);
    if (handle_ < 0 || path.size() >= static_cast<qsizetype>(sizeof where.sun_path)) return;
    std::copy(path.begin(), path.end(), where.sun_path);
    if (::connect(static_cast<int>(handle_), reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
        ::close(static_cast<int>(handle_));
        handle_ = -1;
    }
}

RawPeer::~RawPeer() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool RawPeer::connected() const {
    return handle_ >= 0;
}

bool RawPeer::Send(const QByteArray& bytes) {
    // Without MSG_NOSIGNAL, writing to a listener that has hung up would raise SIGPIPE and end the
    // test process. A partial send counts as failure.
    return ::send(static_cast<int>(handle_), bytes.constData(), bytes.size(), MSG_NOSIGNAL) == bytes.size();
}

bool RawPeer::HungUp(int ms) {
    // The listener never answers a peer that has not sent its line: whatever becomes readable is the end.
    pollfd entry{static_cast<int>(handle_), POLLIN, 0};
    if (::poll(&entry, 1, ms) <= 0) return false;
    char byte = 0;
    // Zero is an orderly end and a negative result an error; both count as hung up.
    return ::recv(static_cast<int>(handle_), &byte, 1, MSG_DONTWAIT) <= 0;
}

QByteArray RawPeer::ReadLine(int ms) {
    const QDeadlineTimer deadline(ms);
    QByteArray line;
    while (!line.endsWith('\n')) {
        pollfd entry{static_cast<int>(handle_), POLLIN, 0};
        // Waits only for the rest of the limit: of 1000 ms, a piece arriving after 300 leaves at
        // most 700.
        if (::poll(&entry, 1, static_cast<int>(deadline.remainingTime())) <= 0) break;
        char buffer[256];
        const ssize_t got = ::recv(static_cast<int>(handle_), buffer, sizeof buffer, 0);
        if (got <= 0) break;
        line.append(buffer, got);
    }
    return line;
}

testing::AssertionResult OnlyItsUserMayConnect(const QString& address) {
    struct stat mode {};
    if (::stat(QFile::encodeName(address).constData(), &mode) != 0)
        return testing::AssertionFailure() << "no socket at " << address.toStdString();
    // The mask drops the file type bits, so a socket's 0140600 compares as 0600, while 0660 fails.
    if ((mode.st_mode & 0777) != 0600 || mode.st_uid != ::getuid())
        return testing::AssertionFailure()
               << "mode " << std::oct << (mode.st_mode & 0777) << ", owner " << std::dec << mode.st_uid;
    return testing::AssertionSuccess();
}

void LeaveWhatAKilledCopyLeaves(const QString& address) {
    QFile leftover(address);  // the socket file stays when its copy is killed
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
}

bool SomethingIsLeftAt(const QString& address) {
    return QFile::exists(address);
}

}  // namespace kw::test
