#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <chrono>

namespace kw::wake {

// What the two copies say to each other, the same on every system: the asking copy sends one line and
// reads the one line answered; each line ends in a newline. WakeChannelPosix.cpp and WakeChannelWin.cpp
// carry it over the system's own connection.

// The longest line, its newline included. A peer that sends more without one is not one of ours.
inline constexpr qsizetype MaxLine = 256;

// A peer that has not finished its exchange by then is dropped: a stranger that connects and says nothing
// holds nothing open for long.
inline constexpr std::chrono::milliseconds PeerTime{10000};

// How long asking waits for the connection itself.
inline constexpr std::chrono::milliseconds ConnectTime{1000};

// One line, put together from the pieces it arrives in.
class LineReader {
public:
    enum class State { More, Line, TooLong };

    // Takes the next piece: Line once the newline is in, TooLong when MaxLine bytes came without one.
    State Add(QByteArrayView bytes);

    // The line with its newline (what followed it dropped), once Add said Line.
    const QByteArray& line() const { return received_; }

private:
    QByteArray received_;
};

}  // namespace kw::wake
