// The pattern compiler: five passes over a working copy of the pattern, each leaving its findings as
// positions (1-based) in that copy, so that the order of the passes decides how constructs interact.
#include <algorithm>
#include <memory>

#include "engine/PasswordGenerator.h"
#include "support/Error.h"
#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/StringHelpers.h"

namespace kw {

namespace {

constexpr std::string_view File = "PasswordGenerator";

// Sets nested deeper than this are taken as literal braces: every operation on a set recurses through
// its members, and a pasted text of many thousands of braces must not exhaust the stack.
constexpr int MaxSetDepth = 100;

// The number syntax of a repeat count: leading blanks, an optional sign, then decimal digits or hex
// digits after $, x, X, 0x or 0X; nothing after the digits; the value fits a signed 64-bit integer.
bool ParseInt64(std::u16string_view s, long long& value) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    bool hex = false;
    if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == s.size()) return false;
    // Accumulate the magnitude; the limit allows the one extra unit of the negative range.
    const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    unsigned long long magnitude = 0;
    const unsigned base = hex ? 16 : 10;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i];
        const int digitValue = hex ? HexDigitValue(c) : (c >= u'0' && c <= u'9' ? c - u'0' : -1);
        if (digitValue < 0) return false;
        const auto digit = static_cast<unsigned>(digitValue);
        if (magnitude > (limit - digit) / base) return false;
        magnitude = magnitude * base + digit;
    }
    value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}

}  // namespace

void PasswordGenerator::CompilePattern(std::u16string_view pattern) {
    if (pattern.empty()) AssertFailed(File, 549);
    std::u16string text(pattern);
    MarkEscapes(text);
    MatchBraces(text);
    ParseRepeats(text);
    ApplyRepeats(text);
    BuildElements(text);
}

void PasswordGenerator::MarkEscapes(std::u16string& text) {
    // A backslash makes the next character literal and disappears; a trailing one stays as itself.
    std::u16string out;
    out.reserve(text.size());
    std::vector<int> marks;
    for (std::size_t s = 0; s < text.size(); ++s) {
        if (text[s] == u'\\') {
            marks.push_back(static_cast<int>(out.size()) + 1);
            if (s + 1 < text.size()) ++s;
        }
        out += text[s];
    }
    text.swap(out);
    literal.assign(text.size() + 2, 0);
    for (const int p : marks) MarkLiteral(p);
}

void PasswordGenerator::MatchBraces(const std::u16string& text) {
    customPositions.clear();
    std::vector<int> stack;
    const int length = static_cast<int>(text.size());
    for (int i = 1; i <= length; ++i) {
        if (IsEscaped(i)) continue;
        const char16_t ch = text[static_cast<std::size_t>(i - 1)];
        if (ch == u'{') {
            stack.push_back(i);
        } else if (ch == u'}') {
            if (stack.empty()) {
                MarkLiteral(i);
                continue;
            }
            const int o = stack.back();
            if (o >= i) AssertFailed(File, 633);
            if (i - o == 1) {
                MarkLiteral(o);
                MarkLiteral(i);
            } else {
                customPositions.push_back({o, i});
            }
            stack.pop_back();
        }
    }
    for (const int o : stack) MarkLiteral(o);

    // Pairs nest properly; find each one's depth and turn the too-deep ones into literal braces.
    std::vector<std::size_t> order(customPositions.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return customPositions[a].open < customPositions[b].open;
    });
    std::vector<int> closes;
    std::vector<char> tooDeep(customPositions.size(), 0);
    bool anyTooDeep = false;
    for (const std::size_t k : order) {
        const CustomPos& c = customPositions[k];
        while (!closes.empty() && closes.back() < c.open) closes.pop_back();
        if (static_cast<int>(closes.size()) >= MaxSetDepth) {
            tooDeep[k] = 1;
            anyTooDeep = true;
        }
        closes.push_back(c.close);
    }
    if (anyTooDeep) {
        std::vector<CustomPos> kept;
        for (std::size_t k = 0; k < customPositions.size(); ++k) {
            if (tooDeep[k]) {
                MarkLiteral(customPositions[k].open);
                MarkLiteral(customPositions[k].close);
            } else {
                kept.push_back(customPositions[k]);
            }
        }
        customPositions.swap(kept);
    }
}

bool PasswordGenerator::HasEscapeIn(int a, int b) const {
    for (int p = a; p <= b; ++p)
        if (IsEscaped(p)) return true;
    return false;
}

void PasswordGenerator::ParseRepeats(const std::u16string& text) {
    countPositions.clear();
    int pending = 0;
    const int length = static_cast<int>(text.size());
    for (int i = 1; i <= length; ++i) {
        if (IsEscaped(i)) continue;
        const char16_t ch = text[static_cast<std::size_t>(i - 1)];
        if (ch == u'[') {
            if (pending > 0) MarkLiteral(pending);  // the earlier [ was never closed
            pending = i;
        } else if (ch == u']') {
            if (pending == 0) {
                MarkLiteral(i);
                continue;
            }
            if (pending >= i) AssertFailed(File, 699);
            long long value = 0;
            if (i - pending == 1 || HasEscapeIn(pending, i) ||
                !ParseInt64(std::u16string_view(text).substr(static_cast<std::size_t>(pending),
                                                             static_cast<std::size_t>(i - pending - 1)),
                            value) ||
                value < 0) {
                MarkLiteral(pending);
                MarkLiteral(i);
            } else {
                countPositions.push_back({pending, i, static_cast<std::uint32_t>(value)});
            }
            pending = 0;
        }
    }
    std::stable_sort(countPositions.begin(), countPositions.end(),
                     [](const CountPos& a, const CountPos& b) { return a.open < b.open; });
    if (pending > 0) MarkLiteral(pending);
}

void PasswordGenerator::ApplyRepeats(std::u16string& text) {
    const int length = static_cast<int>(text.size());
    // inSet[p]: position p lies strictly inside some set. A repeat's brackets hold only number
    // characters, so a repeat is inside a set exactly when its [ is.
    std::vector<int> depth(static_cast<std::size_t>(length) + 2, 0);
    for (const CustomPos& c : customPositions) {
        ++depth[static_cast<std::size_t>(c.open)];
        --depth[static_cast<std::size_t>(c.close)];
    }
    for (std::size_t p = 1; p < depth.size(); ++p) depth[p] += depth[p - 1];

    // Removals are collected and applied once at the end. Walking from the last repeat to the first, a
    // removal only shifts positions after the removed range, which no later step of the walk looks at.
    std::vector<char> removed(static_cast<std::size_t>(length) + 2, 0);
    std::vector<char> dropped(countPositions.size(), 0);
    bool anyRemoved = false;
    const auto removeRange = [&](int start, int count) {
        if (length == 0) AssertFailed(File, 862);
        if (start <= 0) AssertFailed(File, 863);
        if (count <= 0) AssertFailed(File, 864);
        for (int p = start; p < start + count; ++p) removed[static_cast<std::size_t>(p)] = 1;
        anyRemoved = true;
    };
    for (std::size_t k = countPositions.size(); k-- > 0;) {
        CountPos& q = countPositions[k];
        if (q.open == 1) {
            MarkLiteral(q.open);
            MarkLiteral(q.close);
            dropped[k] = 1;
        } else if (depth[static_cast<std::size_t>(q.open)] > 0) {
            removeRange(q.open, q.close - q.open + 1);
            dropped[k] = 1;
        } else if (k > 0 && q.open - countPositions[k - 1].close == 1) {
            // Entries are sorted and disjoint: only the one just before can end right before q.
            countPositions[k - 1].times *= q.times;
            removeRange(q.open, q.close - q.open + 1);
            dropped[k] = 1;
        }
    }

    std::vector<CountPos> kept;
    kept.reserve(countPositions.size());
    for (std::size_t k = 0; k < countPositions.size(); ++k)
        if (!dropped[k]) kept.push_back(countPositions[k]);
    countPositions.swap(kept);

    if (anyRemoved) {
        std::vector<int> newPos(static_cast<std::size_t>(length) + 2, 0);
        std::u16string out;
        out.reserve(text.size());
        std::vector<char> newLiteral(text.size() + 2, 0);
        int next = 0;
        for (int p = 1; p <= length; ++p) {
            if (removed[static_cast<std::size_t>(p)]) continue;
            newPos[static_cast<std::size_t>(p)] = ++next;
            out += text[static_cast<std::size_t>(p - 1)];
            newLiteral[static_cast<std::size_t>(next)] = literal[static_cast<std::size_t>(p)];
        }
        text.swap(out);
        newLiteral.resize(text.size() + 2);
        literal.swap(newLiteral);
        std::vector<CustomPos> sets;
        for (const CustomPos& c : customPositions) {
            if (removed[static_cast<std::size_t>(c.open)] || removed[static_cast<std::size_t>(c.close)])
                continue;
            sets.push_back(
                {newPos[static_cast<std::size_t>(c.open)], newPos[static_cast<std::size_t>(c.close)]});
        }
        customPositions.swap(sets);
        for (CountPos& q : countPositions) {
            q.open = newPos[static_cast<std::size_t>(q.open)];
            q.close = newPos[static_cast<std::size_t>(q.close)];
        }
    }
}

void PasswordGenerator::BuildElements(const std::u16string& text) {
    elements.clear();
    const std::size_t size = text.size() + 2;
    countAt.assign(size, -1);
    customAt.assign(size, -1);
    for (std::size_t k = countPositions.size(); k-- > 0;)
        countAt[static_cast<std::size_t>(countPositions[k].open)] = static_cast<int>(k);
    for (std::size_t k = customPositions.size(); k-- > 0;)
        customAt[static_cast<std::size_t>(customPositions[k].open)] = static_cast<int>(k);

    ParseElements(text, 0, static_cast<int>(text.size()), elements);

    for (const TEBasePtr& element : elements) {
        if (element.get() == nullptr) AssertFailed(File, 940);
        if (element->Kind() == TEBase::SetKind) static_cast<TECustomSet*>(element.get())->Normalize();
    }
    if (elements.size() > static_cast<std::size_t>(MaxPasswordLength)) {
        if (hooks.patternCut) hooks.patternCut(MaxPasswordLength);
        elements.erase(elements.begin() + MaxPasswordLength, elements.end());
    }
}

void PasswordGenerator::ParseElements(const std::u16string& text, int offset, int length,
                                      std::vector<TEBasePtr>& out) {
    bool skip = false;  // the token just before was dropped
    for (int l = 1; l <= length; ++l) {
        // A [0] takes back only the one element the token before it added (repeats directly after
        // repeats were merged), so from 1026 top-level elements on nothing can change the first 1024
        // or bring the count back to 1024: stop reading there. At 1025 a [0] may still follow.
        if (offset == 0 && out.size() > static_cast<std::size_t>(MaxPasswordLength) + 1) break;
        const int p = offset + l;
        const char16_t ch = text[static_cast<std::size_t>(p - 1)];
        if (const int qi = countAt[static_cast<std::size_t>(p)]; qi >= 0) {
            const CountPos& q = countPositions[static_cast<std::size_t>(qi)];
            if (!skip) {
                if (out.empty()) AssertFailed(File, 982);
                if (offset != 0) AssertFailed(File, 983);
                if (q.times == 0) {
                    out.pop_back();
                } else {
                    // Copies beyond one more than the maximum would only be cut off again.
                    const TEBasePtr last = out.back();
                    for (std::uint32_t k = 1;
                         k < q.times && out.size() <= static_cast<std::size_t>(MaxPasswordLength); ++k)
                        out.emplace_back(last->Clone());
                }
            }
            skip = false;
            if (q.close - q.open > 2147483646) AssertFailed(File, 1003);
            l += q.close - q.open;
            continue;
        }
        skip = false;
        if (const int ci = customAt[static_cast<std::size_t>(p)]; ci >= 0) {
            const CustomPos& c = customPositions[static_cast<std::size_t>(ci)];
            auto set = std::make_unique<TECustomSet>();
            ParseElements(text, p, c.close - c.open - 1, set->members.Edit());
            if (set->IsEmpty()) {
                skip = true;
            } else {
                // Normalising now, not only at the end, keeps the copies a repeat makes small.
                set->Normalize();
                out.emplace_back(set.release());
            }
            if (c.close - c.open > 2147483646) AssertFailed(File, 1033);
            l += c.close - c.open;
            continue;
        }
        // A surrogate pair is one character; its second half never starts a construct of its own.
        int units = 1;
        const char32_t character =
            CharacterAt(std::u16string_view(text).substr(
                            0, static_cast<std::size_t>(offset) + static_cast<std::size_t>(length)),
                        static_cast<std::size_t>(p - 1), units);
        l += units - 1;
        if (IsEscaped(p)) {
            if (IsExcluded(character))
                skip = true;
            else
                out.emplace_back(new TEEscapedChar(character));
            continue;
        }
        TEBase* element = nullptr;
        if (const auto c = Placeholders.find(ch); c != std::u16string_view::npos) {
            element = NewClassElement(static_cast<int>(c));
        } else if (IsExcluded(character)) {
            skip = true;
            continue;
        } else {
            element = new TEEscapedChar(character);
        }
        if (element == nullptr) AssertFailed(File, 1137);
        TEBasePtr handle(element);
        if (element->IsEmpty())
            skip = true;
        else
            out.push_back(handle);
    }
}

}  // namespace kw
