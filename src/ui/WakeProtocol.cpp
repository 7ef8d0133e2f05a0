/*
 * Gathers arriving bytes until a newline falls within the first MaxLine bytes, and otherwise
 * reports TooLong at that size.
 */
#include "ui/WakeProtocol.h"

namespace kw::wake {

LineReader::State LineReader::Add(QByteArrayView bytes) {
    received_.append(bytes);
    if (const qsizetype end = received_.indexOf('\n'); end >= 0 && end < MaxLine) {
        received_.truncate(end + 1);
        return State::Line;
    }
    return received_.size() >= MaxLine ? State::TooLong : State::More;
}

}  // namespace kw::wake
