#pragma once
// The window's edge: the core speaks UTF-16 std::u16string, Qt speaks QString.

#include <QString>
#include <string>
#include <string_view>

namespace kw {

inline QString ToQ(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string FromQ(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

}  // namespace kw
