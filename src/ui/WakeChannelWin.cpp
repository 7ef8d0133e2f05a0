#include <windows.h>

#include <QTimer>
#include <QWinEventNotifier>
#include <algorithm>
#include <string>

#include "support/HandleWin.h"
#include "support/OwnerOnlyWin.h"
#include "support/WinError.h"
#include "ui/WakeChannel.h"

namespace kw {

namespace {

std::wstring PipePath(const QString& address) {
    return (QStringLiteral("\\\\.\\pipe\\") + address).toStdWString();
}

QString SystemMessage(DWORD code) {
    return QString::fromStdString(WindowsErrorText(code));
}

// One pipe instance: waits for a peer, reads its line, writes the answer, and waits for the peer to hang up
// (closing first could throw away an answer not yet read). Every step is one overlapped operation whose
// completion the event reports.
class Connection : public QObject {
public:
    Connection(WinHandle pipe, QObject* owner, std::function<void()> connected,
               const WakeListener::Handler& handler, std::chrono::milliseconds peerTime)
        : pipe_(std::move(pipe)),
          event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          connected_(std::move(connected)),
          handler_(handler),
          peerTime_(peerTime),
          notifier_(event_.get()) {
        overlapped_.hEvent = event_.get();
        QObject::connect(&notifier_, &QWinEventNotifier::activated, this, [this] { Completed(); });
        deadline_.setSingleShot(true);
        QObject::connect(&deadline_, &QTimer::timeout, this, [this] { Finish(); });
        setParent(owner);
    }

    ~Connection() override { Cancel(); }

    bool Start(QString* error) {
        if (!event_) return Failed(error);
        if (ConnectNamedPipe(pipe_.get(), &overlapped_)) return SetEvent(event_.get()) || Failed(error);
        switch (GetLastError()) {
            case ERROR_IO_PENDING:
                return true;
            case ERROR_PIPE_CONNECTED:  // the peer came between creating and waiting: nothing is pending
                connectedEarly_ = true;
                return SetEvent(event_.get()) || Failed(error);
            default:
                return Failed(error);
        }
    }

private:
    static bool Failed(QString* error) {
        if (error) *error = SystemMessage(GetLastError());
        return false;
    }

    void Completed() {
        DWORD count = 0;
        const bool ok = connectedEarly_ || GetOverlappedResult(pipe_.get(), &overlapped_, &count, FALSE);
        connectedEarly_ = false;
        ResetEvent(event_.get());
        switch (step_) {
            case Step::Waiting:
                step_ = Step::Reading;
                connected_();  // the next peer gets an instance of its own
                if (!ok) return Finish();
                deadline_.start(peerTime_);
                return Read();
            case Step::Reading:
                if (!ok) return Finish();
                switch (request_.Add(QByteArrayView(buffer_, count))) {
                    case wake::LineReader::State::Line:
                        answer_ = handler_(request_.line());
                        step_ = Step::Writing;
                        return Issue(WriteFile(pipe_.get(), answer_.constData(),
                                               static_cast<DWORD>(answer_.size()), nullptr, &overlapped_));
                    case wake::LineReader::State::TooLong:
                        return Finish();
                    case wake::LineReader::State::More:
                        return Read();
                }
                return;
            case Step::Writing:
                if (!ok) return Finish();
                step_ = Step::Closing;
                return Read();  // ends when the peer hangs up
            case Step::Closing:
                if (ok) return Read();
                return Finish();
            case Step::Done:
                return;
        }
    }

    void Read() { Issue(ReadFile(pipe_.get(), buffer_, sizeof buffer_, nullptr, &overlapped_)); }

    // Success and pending both signal the event; anything else ends the connection.
    void Issue(BOOL done) {
        if (!done && GetLastError() != ERROR_IO_PENDING) Finish();
    }

    void Cancel() {
        if (step_ == Step::Done) return;
        DWORD count = 0;
        if (CancelIoEx(pipe_.get(), &overlapped_) || GetLastError() != ERROR_NOT_FOUND)
            GetOverlappedResult(pipe_.get(), &overlapped_, &count, TRUE);  // the buffers outlive the call
        step_ = Step::Done;
    }

    void Finish() {
        Cancel();
        notifier_.setEnabled(false);
        deadline_.stop();
        deleteLater();
    }

    enum class Step { Waiting, Reading, Writing, Closing, Done };

    WinHandle pipe_;
    WinHandle event_;
    std::function<void()> connected_;
    const WakeListener::Handler& handler_;
    std::chrono::milliseconds peerTime_;
    QWinEventNotifier notifier_;
    QTimer deadline_;
    OVERLAPPED overlapped_{};
    bool connectedEarly_ = false;
    Step step_ = Step::Waiting;
    char buffer_[wake::MaxLine];
    wake::LineReader request_;
    QByteArray answer_;
};

class PipeListener final : public WakeListener {
public:
    PipeListener(Handler handler, std::chrono::milliseconds peerTime)
        : handler_(std::move(handler)), peerTime_(peerTime) {}

    ~PipeListener() override {
        // The connections are children: deleting them cancels what they have pending.
        const auto children = findChildren<Connection*>(Qt::FindDirectChildrenOnly);
        for (Connection* connection : children) delete connection;
    }

    bool Listen(const QString& address, QString* error) {
        path_ = PipePath(address);
        if (!access_.Attributes()) {
            if (error) *error = QStringLiteral("cannot make an access list for this user alone");
            return false;
        }
        // The first instance claims the name: if another process holds it, we do not listen beside it.
        return Offer(FILE_FLAG_FIRST_PIPE_INSTANCE, error);
    }

private:
    bool Offer(DWORD firstFlag, QString* error) {
        WinHandle pipe = OwnFileHandle(
            CreateNamedPipeW(path_.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | firstFlag,
                             PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                             PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, access_.Attributes()));
        if (!pipe) {
            if (error) *error = SystemMessage(GetLastError());
            return false;
        }
        auto* connection = new Connection(
            std::move(pipe), this, [this] { Offer(0, nullptr); }, handler_, peerTime_);
        if (connection->Start(error)) return true;
        delete connection;
        return false;
    }

    Handler handler_;
    std::chrono::milliseconds peerTime_;
    std::wstring path_;
    OwnerOnly access_;
};

}  // namespace

QString WakeAddress(const QString&, const QString& key) {
    return key;  // a pipe name: pipes are the machine's, and the pipe admits only this user
}

std::unique_ptr<WakeListener> WakeListener::Listen(const QString& address, Handler handler, QString* error,
                                                   std::chrono::milliseconds peerTime) {
    auto listener = std::make_unique<PipeListener>(std::move(handler), peerTime);
    if (!listener->Listen(address, error)) return nullptr;
    return listener;
}

std::optional<QByteArray> AskListener(const QString& address, QByteArrayView request,
                                      const QDeadlineTimer& deadline) {
    const auto left = [&](qint64 cap) {
        return static_cast<DWORD>(std::clamp<qint64>(deadline.remainingTime(), 0, cap));
    };
    const std::wstring path = PipePath(address);
    const QDeadlineTimer connecting(
        std::min<qint64>(wake::ConnectTime.count(), std::max<qint64>(deadline.remainingTime(), 0)));
    HANDLE raw = INVALID_HANDLE_VALUE;
    for (;;) {
        // Identification only: whoever holds the name may learn who asks, not act as us.
        raw = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (raw != INVALID_HANDLE_VALUE) break;
        if (GetLastError() != ERROR_PIPE_BUSY || connecting.hasExpired()) return std::nullopt;
        WaitNamedPipeW(path.c_str(), std::max<DWORD>(1, static_cast<DWORD>(connecting.remainingTime())));
    }
    const WinHandle pipe(raw);
    const WinHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event) return std::nullopt;
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.get();
    // One overlapped operation, waited for until the deadline; false when it failed or ran out of time.
    const auto finish = [&](BOOL done, DWORD* count) {
        if (!done && GetLastError() != ERROR_IO_PENDING) return false;
        if (WaitForSingleObject(event.get(), left(INFINITE - 1)) != WAIT_OBJECT_0) {
            CancelIoEx(pipe.get(), &overlapped);
            GetOverlappedResult(pipe.get(), &overlapped, count, TRUE);
            return false;
        }
        return GetOverlappedResult(pipe.get(), &overlapped, count, FALSE) != FALSE;
    };
    DWORD count = 0;
    if (!finish(
            WriteFile(pipe.get(), request.data(), static_cast<DWORD>(request.size()), nullptr, &overlapped),
            &count))
        return std::nullopt;
    // Connected: the running copy answers once its event loop runs, which may take a while on a busy
    // machine while it is still starting.
    wake::LineReader answer;
    char buffer[wake::MaxLine];
    for (;;) {
        ResetEvent(event.get());
        if (!finish(ReadFile(pipe.get(), buffer, sizeof buffer, nullptr, &overlapped), &count))
            return std::nullopt;
        switch (answer.Add(QByteArrayView(buffer, count))) {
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
