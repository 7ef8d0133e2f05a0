/*
 * Keeps lines as one run of characters plus an array of end positions, so line i lies between
 * ends_[i - 1] and ends_[i]. Append grows both arrays through one replaceable function and then
 * fills them; lookups work on the end positions alone. Clear wipes and frees both arrays, after
 * which the store can be filled again.
 */
#include "support/LineStore.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

// explicit_bzero is glibc's: <string.h> declares it, <cstring> promises only the standard names.
#include <string.h>  // NOLINT(modernize-deprecated-headers)

namespace kw {

namespace {

void* SystemReallocate(void* block, std::size_t bytes) {
    return std::realloc(block, bytes);
}

// Clear() releases the blocks with std::free, so a replacement must return memory that std::free
// accepts.
LineStore::Reallocate reallocateBlock = &SystemReallocate;

template <class T>
void Grow(T*& data, std::size_t& capacity, std::size_t needed) {
    if (needed <= capacity) return;
    // Capacity goes 4096, 6144, 9216 and so on, or straight to `needed` when that is more.
    std::size_t next = capacity < 4096 ? 4096 : capacity + capacity / 2;
    if (next < needed) next = needed;
    if (next > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    void* moved = reallocateBlock(data, next * sizeof(T));
    if (!moved) throw std::bad_alloc();
    data = static_cast<T*>(moved);
    capacity = next;
}

}  // namespace

SeamGuard LineStore::ReplaceReallocate(Reallocate reallocate) {
    return SeamGuard(reallocateBlock, reallocate ? reallocate : &SystemReallocate);
}

std::uint64_t LineStore::BytesFor(std::uint64_t lines, std::uint64_t charsPerLine) {
    // A million lines of 16 characters: 40 bytes each is 40,000,000, with growth 60,000,000, plus
    // 65,536 for the smallest blocks of both arrays.
    const std::uint64_t exact = lines * (charsPerLine * sizeof(char16_t) + sizeof(std::uint64_t));
    // Each array grows by half of what it holds, so the last growth may have reserved half as much again.
    return exact + exact / 2 + 2 * 4096 * sizeof(std::uint64_t);
}

LineStore::~LineStore() {
    Clear();
}

void LineStore::Clear() {
    if (chars_) {
#ifdef __GLIBC__
        explicit_bzero(chars_, used_ * sizeof(char16_t));
#else
        volatile char16_t* wipe = chars_;
        for (std::size_t i = 0; i < used_; ++i) wipe[i] = 0;
#endif
    }
    std::free(chars_);
    std::free(ends_);
    chars_ = nullptr;
    ends_ = nullptr;
    used_ = capacity_ = count_ = endsCapacity_ = longest_ = 0;
}

void LineStore::Append(std::u16string_view line) {
    // Both arrays grow before anything is recorded, so a throw from either leaves the lines and
    // counts unchanged.
    Grow(chars_, capacity_, used_ + line.size());
    Grow(ends_, endsCapacity_, count_ + 1);
    if (!line.empty()) std::memcpy(chars_ + used_, line.data(), line.size() * sizeof(char16_t));
    used_ += line.size();
    ends_[count_++] = used_;
    if (line.size() > longest_) longest_ = line.size();
}

std::size_t LineStore::LineAtJoined(std::uint64_t offset) const {
    if (count_ == 0) return 0;
    std::size_t low = 0;
    std::size_t high = count_ - 1;
    while (low < high) {
        // Rounded up: with high = low + 1, rounding down would pick low again and never end.
        const std::size_t mid = low + (high - low + 1) / 2;
        if (JoinedStart(mid) <= offset)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

std::u16string LineStore::Join(std::size_t first, std::size_t last, std::u16string_view separator) const {
    std::u16string text;
    if (first > last || last >= count_) return text;
    const std::uint64_t start = first == 0 ? 0 : ends_[first - 1];
    text.reserve(static_cast<std::size_t>(ends_[last] - start) + (last - first) * separator.size());
    for (std::size_t i = first; i <= last; ++i) {
        text += Line(i);
        if (i != last) text += separator;
    }
    return text;
}

}  // namespace kw
