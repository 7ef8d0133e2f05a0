#pragma once

#include <QDeadlineTimer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace kw {

class WakeListener;

// One running copy per settings file, so that two copies never write over each other's settings. The
// first start over a settings file holds a lock keyed to the file's path and listens on a local socket of
// the same key; a later start over the same file finds the lock taken, asks the running copy through the
// socket to come to the front, and ends. Copies with different settings files (portable folders) do not
// meet. A lock left by a copy that died is taken over (QLockFile checks whether its holder still runs).
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Start {
        First,        // this copy runs; it holds the lock and listens
        WokeRunning,  // another copy runs over the same file and was asked to come to the front
        Unreachable,  // another copy holds the lock but did not answer in time
    };

    explicit SingleInstance(const QString& settingsFile, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock or wakes its holder; waits at most `timeoutMs` for a copy that is still starting.
    Start Begin(int timeoutMs = 60000);

    // Where the lock and the socket of a settings file are: in the user's runtime folder, named by a digest
    // of the folder and the file's full path (the user's runtime folder keeps users apart).
    static QString LockFilePath(const QString& settingsFile);
    static QString ServerName(const QString& settingsFile);

signals:
    // A later start over the same settings file asked this copy to come to the front.
    void WakeRequested();

private:
    bool Listen();
    bool TryWake(const QDeadlineTimer& deadline);

    QString serverName_;
    QLockFile lock_;
    std::unique_ptr<WakeListener> listener_;
};

}  // namespace kw
