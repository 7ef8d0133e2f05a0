#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/CRND.h"

namespace kw {

constexpr int ClassCount = 8;

// The placeholders of the pattern language, indexed by class number.
inline constexpr std::u16string_view Placeholders = u"aAdhHpb$";

// The characters of each class, in the order a draw picks from.
extern const std::array<std::u16string_view, ClassCount> ClassCharSets;

// The class sets of the current run with the excluded characters taken out.
extern std::array<std::u16string, ClassCount> ActiveCharSets;

// One character of class c drawn from pool `pool`. Inline: it is the innermost step of every password.
inline char16_t PickClassChar(int c, int pool);

class TEBase;

// Raises "ERROR: Missing pointer entry in map!".
[[noreturn]] void ThrowMissingPointerEntry();

// The process-wide reference counts of every element held by a counted handle, keyed by address.
std::map<const TEBase*, int>& ReferenceCounts();

// A counted handle to an element whose count lives in ReferenceCounts, not in the element. Swapping two
// handles changes no count, so reordering a compiled pattern costs no map look-up.
template <typename T>
class SuperSmartPointer {
public:
    explicit SuperSmartPointer(T* element = nullptr) : ptr(element) { Acquire(); }
    SuperSmartPointer(const SuperSmartPointer& other) : ptr(other.ptr) { Acquire(); }
    ~SuperSmartPointer() noexcept(false) {
        // A failed check while unwinding would end the program; the unwinding error wins then.
        if (std::uncaught_exceptions() > 0) {
            try {
                Release();
            } catch (...) {
            }
            return;
        }
        Release();
    }

    SuperSmartPointer& operator=(const SuperSmartPointer& other) {
        if (this != &other) {
            Release();
            ptr = other.ptr;
            Acquire();
        }
        return *this;
    }

    void swap(SuperSmartPointer& other) noexcept { std::swap(ptr, other.ptr); }
    friend void swap(SuperSmartPointer& a, SuperSmartPointer& b) noexcept { a.swap(b); }

    T* get() const noexcept { return ptr; }
    T* operator->() const noexcept { return ptr; }
    T& operator*() const noexcept { return *ptr; }

private:
    void Acquire() { ++ReferenceCounts()[ptr]; }
    void Release();

    T* ptr;
};

using TEBasePtr = SuperSmartPointer<TEBase>;

// An element of a compiled pattern: it stands for one character of the password.
class TEBase {
public:
    // The values of Kind(); they also order elements of different kinds.
    static constexpr int SetKind = 0;         // TECustomSet
    static constexpr int FirstClassKind = 1;  // TEClassChar<C> has FirstClassKind + C
    static constexpr int LastClassKind = 8;
    static constexpr int EscapedCharKind = 9;  // TEEscapedChar

    virtual ~TEBase() = default;
    virtual TEBase* Clone() const = 0;
    virtual int Kind() const = 0;
    virtual bool IsEmpty() const = 0;
    // Writes the element's character at `out` (nothing when it has none) and returns the end. Raw
    // writes, because this is the innermost step of every password.
    virtual char16_t* GenerateTo(char16_t* out) const = 0;
    virtual bool Equals(const TEBase& other) const { return Kind() == other.Kind(); }
    virtual bool Less(const TEBase& other) const { return Kind() < other.Kind(); }

    std::u16string Generate() const {
        char16_t ch[2];
        return std::u16string(ch, GenerateTo(ch));
    }
};

// At most this many code units come from one element: a character outside the BMP is a surrogate pair.
constexpr int MaxUnitsPerElement = 2;

// One character of class C (kind C + 1), drawn from pool C.
template <int C>
class TEClassChar final : public TEBase {
public:
    static_assert(C >= 0 && C < ClassCount);
    static_assert(FirstClassKind + ClassCount - 1 == LastClassKind);
    TEBase* Clone() const override { return new TEClassChar; }
    int Kind() const override { return FirstClassKind + C; }
    bool IsEmpty() const override { return ActiveCharSets[C].empty(); }
    char16_t* GenerateTo(char16_t* out) const override {
        *out = PickClassChar(C, C);
        return out + 1;
    }
};

using TELetterLow = TEClassChar<0>;
using TELetterUp = TEClassChar<1>;
using TEDigit = TEClassChar<2>;
using TEHexLow = TEClassChar<3>;
using TEHexUp = TEClassChar<4>;
using TEPunctuation = TEClassChar<5>;
using TEBracket = TEClassChar<6>;
using TESpecialSymbol = TEClassChar<7>;

// A new class element for class number c (0 ... 7).
TEBase* NewClassElement(int c);

// One literal character. `symbol` is the character's code point, so a character outside the BMP (a
// surrogate pair in the pattern) stays one element; a lone surrogate is kept as its own code unit.
// Inside the BMP the code point is the code unit, so order and output there are those of code units.
class TEEscapedChar final : public TEBase {
public:
    TEEscapedChar() = default;
    explicit TEEscapedChar(char32_t ch) : symbol(ch) {}
    TEBase* Clone() const override { return new TEEscapedChar(symbol); }
    int Kind() const override { return EscapedCharKind; }
    bool IsEmpty() const override { return symbol == 0; }
    char16_t* GenerateTo(char16_t* out) const override {
        if (symbol == 0) return out;
        if (symbol < 0x10000) {
            *out = static_cast<char16_t>(symbol);
            return out + 1;
        }
        out[0] = static_cast<char16_t>(0xD800 + ((symbol - 0x10000) >> 10));
        out[1] = static_cast<char16_t>(0xDC00 + (symbol & 0x3FF));
        return out + 2;
    }
    bool Equals(const TEBase& other) const override;
    bool Less(const TEBase& other) const override;

    char32_t symbol = 0;
};

// The members of a set. A compiled set never changes, so the copies a repeat makes share one list
// instead of copying thousands of members; changing a shared list copies it first. Reading looks
// like reading a std::vector<TEBasePtr>.
class MemberList {
public:
    using Items = std::vector<TEBasePtr>;
    using const_iterator = Items::const_iterator;

    const Items& items() const { return block ? block->items : Empty(); }
    const_iterator begin() const { return items().begin(); }
    const_iterator end() const { return items().end(); }
    std::size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    const TEBasePtr& operator[](std::size_t i) const { return items()[i]; }

    template <typename... Args>
    TEBasePtr& emplace_back(Args&&... args) {
        return Edit().emplace_back(std::forward<Args>(args)...);
    }
    void push_back(const TEBasePtr& member) { Edit().push_back(member); }

    // The list itself, unshared first; it counts as not normalised afterwards.
    Items& Edit();
    bool IsNormalized() const { return block && block->normalized; }
    void MarkNormalized() {
        if (block) block->normalized = true;
    }

private:
    struct Block {
        Items items;
        bool normalized = false;
    };
    static const Items& Empty();

    std::shared_ptr<Block> block;
};

// A set {...}: one member, chosen with equal probability, makes the character.
class TECustomSet final : public TEBase {
public:
    TEBase* Clone() const override;
    int Kind() const override { return SetKind; }
    bool IsEmpty() const override;
    char16_t* GenerateTo(char16_t* out) const override;
    bool Equals(const TEBase& other) const override;
    bool Less(const TEBase& other) const override;
    // Sorts the members (nested sets, then classes in kind order, then literals by code) and drops
    // duplicates, so that a draw of k always selects the same member. Once done, it is free.
    void Normalize();

    // The members in their current (after compiling: normalised) order.
    const std::vector<TEBasePtr>& Members() const { return members.items(); }

    // Clone shares this list with the copy (it is never changed after compiling).
    MemberList members;
};

[[noreturn]] void PatternElementsCheckFailed(int line);

inline char16_t PickClassChar(int c, int pool) {
    if (c < 0 || c > 7) [[unlikely]]
        PatternElementsCheckFailed(29);
    if (pool < 0 || pool >= RandomPoolCount) [[unlikely]]
        PatternElementsCheckFailed(30);
    CryptoRandomizer* const random = RandomPools[pool];
    if (random == nullptr) [[unlikely]]
        PatternElementsCheckFailed(38);
    const std::u16string& set = ActiveCharSets[static_cast<std::size_t>(c)];
    return set[random->Draw(1, static_cast<std::uint32_t>(set.size())) - 1];
}

template <typename T>
void SuperSmartPointer<T>::Release() {
    auto& counts = ReferenceCounts();
    const auto it = counts.find(ptr);
    if (it == counts.end()) ThrowMissingPointerEntry();
    if (--it->second == 0) {
        counts.erase(it);
        delete ptr;
    }
}

}  // namespace kw
