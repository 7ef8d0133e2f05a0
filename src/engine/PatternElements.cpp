/*
 * Implements the elements of a compiled pattern and the shared tables they rely on. Sets keep
 * their members in copy-on-write lists of counted handles, and generating from a set draws one
 * member and lets that member write its own character. Normalize puts nested sets in order before
 * their parent, since comparing and deduplicating sets depends on member order. The members'
 * reference counts live in one process-wide map, which is why the sorting code swaps handles
 * instead of copying them.
 */
#include "engine/PatternElements.h"

#include <algorithm>
#include <memory>

#include "engine/CRND.h"
#include "support/Error.h"

namespace kw {

namespace {
constexpr std::string_view File = "PatternElements";
}  // namespace

const std::array<std::u16string_view, ClassCount> ClassCharSets = {
    u"abcdefghijklmnopqrstuvwxyz",
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    u"0123456789",
    u"0123456789abcdef",
    u"0123456789ABCDEF",
    u",.;:",
    u"()[]{}<>",
    u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
};

std::array<std::u16string, ClassCount> ActiveCharSets;

std::map<const TEBase*, int>& ReferenceCounts() {
    // Built on first use, so that handles created during static initialisation find it.
    static std::map<const TEBase*, int> counts;
    return counts;
}

void ThrowMissingPointerEntry() {
    throw Exception(std::string_view("ERROR: Missing pointer entry in map!"));
}

void PatternElementsCheckFailed(int line) {
    AssertFailed(File, line);
}

TEBase* NewClassElement(int c) {
    switch (c) {
        case 0:
            return new TELetterLow;
        case 1:
            return new TELetterUp;
        case 2:
            return new TEDigit;
        case 3:
            return new TEHexLow;
        case 4:
            return new TEHexUp;
        case 5:
            return new TEPunctuation;
        case 6:
            return new TEBracket;
        case 7:
            return new TESpecialSymbol;
        default:
            AssertFailed(File, 22);
    }
}

bool TEEscapedChar::Equals(const TEBase& other) const {
    return other.Kind() == Kind() && static_cast<const TEEscapedChar&>(other).symbol == symbol;
}

bool TEEscapedChar::Less(const TEBase& other) const {
    if (other.Kind() == Kind()) return symbol < static_cast<const TEEscapedChar&>(other).symbol;
    return Kind() < other.Kind();
}

const MemberList::Items& MemberList::Empty() {
    static const Items none;
    return none;
}

// Copying a shared block copies the handles, not the elements they point to, so the elements
// themselves stay shared. The flag is cleared on each call because the caller may reorder or add
// members through the returned reference.
MemberList::Items& MemberList::Edit() {
    if (!block)
        block = std::make_shared<Block>();
    else if (block.use_count() > 1)
        block = std::make_shared<Block>(*block);
    block->normalized = false;
    return block->items;
}

TEBase* TECustomSet::Clone() const {
    auto copy = std::make_unique<TECustomSet>();
    copy->members = members;
    return copy.release();
}

// A set is empty when it has no members or when none of them can produce a character, for instance
// when exclusions have emptied its classes.
bool TECustomSet::IsEmpty() const {
    for (const auto& member : members) {
        if (member.get() == nullptr) AssertFailed(File, 83);
        if (!member->IsEmpty()) return false;
    }
    return true;
}

// The draw is over members, not characters: in a set of the literal x and the full digit class, x
// comes up half the time and each digit one time in twenty. The chosen member then makes its own
// draw if it needs one.
char16_t* TECustomSet::GenerateTo(char16_t* out) const {
    if (members.empty()) return out;
    CryptoRandomizer* const random = RandomPools[PoolCustomSet];
    if (random == nullptr) AssertFailed(File, 98);
    const std::uint32_t i = random->Draw(0, static_cast<std::uint32_t>(members.size() - 1));
    return members[i]->GenerateTo(out);
}

// Compares position by position, so sets with the same members in a different order are equal only
// once both are normalised.
bool TECustomSet::Equals(const TEBase& other) const {
    if (other.Kind() != Kind()) return false;
    const auto& theirs = static_cast<const TECustomSet&>(other).members;
    if (theirs.size() != members.size()) return false;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (!members[i]->Equals(*theirs[i])) return false;
    return true;
}

bool TECustomSet::Less(const TEBase& other) const {
    if (other.Kind() != Kind()) return Kind() < other.Kind();
    const auto& theirs = static_cast<const TECustomSet&>(other).members;
    return std::lexicographical_compare(members.begin(), members.end(), theirs.begin(), theirs.end(),
                                        [](const TEBasePtr& a, const TEBasePtr& b) { return a->Less(*b); });
}

// Nested sets go first because Less and Equals compare them by position; sorting the parent
// earlier could misplace them or miss duplicates.
void TECustomSet::Normalize() {
    if (members.IsNormalized()) return;
    for (const auto& member : members) {
        if (member.get() == nullptr) AssertFailed(File, 131);
        if (member->Kind() == SetKind) static_cast<TECustomSet*>(member.get())->Normalize();
    }
    auto& items = members.Edit();
    // Sort positions, then move the handles by swapping: copying a handle costs a look-up in
    // ReferenceCounts, swapping costs nothing.
    const std::size_t n = items.size();
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return items[a]->Less(*items[b]); });
    // For members b, c, a the order is 2, 0, 1. The cycle from 0 swaps positions 0 and 2, giving
    // a, c, b, then 2 and 1, giving a, b, c. Finished positions get order[j] = j, so later passes
    // skip them.
    for (std::size_t i = 0; i < n; ++i) {
        // Follow the cycle through i: position j receives the handle that stood at order[j].
        std::size_t j = i;
        while (order[j] != i) {
            const std::size_t k = order[j];
            items[j].swap(items[k]);
            order[j] = j;
            j = k;
        }
        order[j] = j;
    }
    // Keep the first of each run of equal members.
    std::size_t kept = 0;
    for (std::size_t r = 0; r < n; ++r) {
        // Sorting has made equal members neighbours, so comparing with the last one kept is
        // enough.
        if (kept > 0 && items[r]->Equals(*items[kept - 1])) continue;
        if (r != kept) items[kept].swap(items[r]);
        ++kept;
    }
    // The tail now holds only duplicates; erasing them releases their handles and lowers the
    // counts.
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
    // Has to come last, because Edit above cleared the flag.
    members.MarkNormalized();
}

}  // namespace kw
