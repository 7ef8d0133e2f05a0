#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/Seam.h"

namespace kw {

// Many short lines in two flat arrays: every character in one buffer, and where each line ends. A million
// sixteen-character passwords take 40 MB, against several times that as separate strings. The arrays grow
// with realloc, which the C library serves for large blocks by remapping pages instead of copying.
class LineStore {
public:
    LineStore() = default;
    ~LineStore();
    LineStore(const LineStore&) = delete;
    LineStore& operator=(const LineStore&) = delete;

    // Drops every line and gives the memory back; the characters are wiped first, they are passwords.
    void Clear();
    void Append(std::u16string_view line);

    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    std::u16string_view Line(std::size_t index) const {
        const std::uint64_t start = index == 0 ? 0 : ends_[index - 1];
        return {chars_ + start, static_cast<std::size_t>(ends_[index] - start)};
    }
    // Where line `index` starts and how long all lines are when joined with a one-character separator
    // (the view's text as assistive technology reads it).
    std::uint64_t JoinedStart(std::size_t index) const { return (index == 0 ? 0 : ends_[index - 1]) + index; }
    std::uint64_t JoinedLength() const { return count_ == 0 ? 0 : used_ + count_ - 1; }
    // The line holding that offset of the joined text (its separator counts to it); Count() - 1 past the end.
    std::size_t LineAtJoined(std::uint64_t offset) const;
    // Characters of every line together, without separators.
    std::size_t CharCount() const { return used_; }
    std::size_t LongestLine() const { return longest_; }

    // Lines first … last (inclusive), each followed by `separator` except the last.
    std::u16string Join(std::size_t first, std::size_t last, std::u16string_view separator) const;

    // The most memory `lines` lines of at most `charsPerLine` characters can take, growth included.
    static std::uint64_t BytesFor(std::uint64_t lines, std::uint64_t charsPerLine);

    // Every store grows through this function: realloc, or a test's replacement while its guard lasts
    // (null: realloc). A failed growth throws std::bad_alloc and leaves the store as it was, every line
    // so far kept.
    using Reallocate = void* (*)(void* block, std::size_t bytes);
    static SeamGuard ReplaceReallocate(Reallocate reallocate);

private:
    char16_t* chars_ = nullptr;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
    std::uint64_t* ends_ = nullptr;
    std::size_t count_ = 0;
    std::size_t endsCapacity_ = 0;
    std::size_t longest_ = 0;
};

}  // namespace kw
