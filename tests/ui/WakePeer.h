#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include <gtest/gtest.h>

namespace kw::test {

// A peer that speaks raw bytes to a listening copy, as a stranger or a broken copy would.
class RawPeer {
public:
    explicit RawPeer(const QString& address);  // connects
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    ~RawPeer();  // hangs up

    bool connected() const;
    bool Send(const QByteArray& bytes);
    // Whether the listener has hung up on this peer, waiting for that at most `ms` milliseconds.
    bool HungUp(int ms);
    // What the listener sends up to its newline (included) or until it hangs up; at most `ms` milliseconds.
    QByteArray ReadLine(int ms);

private:
    std::intptr_t handle_;
};

// Whether the listener at `address` admits its own user and nobody else.
testing::AssertionResult OnlyItsUserMayConnect(const QString& address);

// Leaves at `address` what a copy that was killed leaves behind there, if anything.
void LeaveWhatAKilledCopyLeaves(const QString& address);

// Whether anything of a listener is left at `address`.
bool SomethingIsLeftAt(const QString& address);

}  // namespace kw::test
