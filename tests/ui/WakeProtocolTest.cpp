// The line both systems' channels read: the pieces a peer's bytes arrive in, put back together.
#include <gtest/gtest.h>

#include <vector>

#include "ui/WakeProtocol.h"

namespace kw::wake {
namespace {

using State = LineReader::State;

TEST(WakeProtocol, ALineIsItsBytesUpToTheNewlineAndNoLongerThanTheLimit) {
    const QByteArray longest = QByteArray(MaxLine - 1, 'x') + '\n';
    struct Case {
        std::vector<QByteArray> pieces;
        State last;
        QByteArray line;  // when last is Line
    };
    const Case cases[] = {
        {{"raise\n"}, State::Line, "raise\n"},
        {{"", "ra", "ise\n"}, State::Line, "raise\n"},
        {{"ok\nmore\n"}, State::Line, "ok\n"},  // what follows the line is not part of it
        {{longest}, State::Line, longest},
        {{longest.left(100), longest.mid(100)}, State::Line, longest},
        {{"no newline"}, State::More, {}},
        {{QByteArray(MaxLine, 'x')}, State::TooLong, {}},
        {{QByteArray(MaxLine - 1, 'x'), "x\n"}, State::TooLong, {}},  // the newline comes one byte too late
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces.front().left(20).toStdString());
        LineReader reader;
        State state = State::More;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            state = reader.Add(c.pieces[i]);
            if (i + 1 < c.pieces.size()) {
                EXPECT_EQ(state, State::More);
            }
        }
        EXPECT_EQ(state, c.last);
        if (c.last == State::Line) {
            EXPECT_EQ(reader.line(), c.line);
        }
    }
}

}  // namespace
}  // namespace kw::wake
