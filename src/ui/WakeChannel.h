#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "ui/WakeProtocol.h"

namespace kw {

// The local connection between two copies of the program over one settings file: the running copy listens
// at an address only its user can reach; a later start connects, sends one line and reads the one line
// answered. On Linux a Unix socket in the user's runtime folder (no network library is loaded for it), on
// Windows a named pipe.

// Where the copy keyed `key` listens, given the user's runtime folder.
QString WakeAddress(const QString& runtimeFolder, const QString& key);

class WakeListener : public QObject {
public:
    // Each request line (with its newline) in, the answer line out.
    using Handler = std::function<QByteArray(const QByteArray& request)>;

    // Listens at `address` in place of anything a copy that no longer runs left there (the caller holds the
    // lock that says so). Null, with the reason in `error`, when it cannot. A peer is dropped when it has
    // not finished its exchange within `peerTime`.
    static std::unique_ptr<WakeListener> Listen(const QString& address, Handler handler, QString* error,
                                                std::chrono::milliseconds peerTime = wake::PeerTime);

    ~WakeListener() override = default;

protected:
    WakeListener() = default;
};

// Sends `request` to the copy listening at `address` and returns its answer line (with its newline);
// nothing when no copy listens there or it has not answered by the deadline. Waits at most
// wake::ConnectTime for the connection itself.
std::optional<QByteArray> AskListener(const QString& address, QByteArrayView request,
                                      const QDeadlineTimer& deadline);

}  // namespace kw
