#include "support/Plural.h"

#include <algorithm>

namespace kw {

namespace {

enum class Rule { OneOther, ZeroOneOther, Slavic, Czech, Single };

// Primary language identifiers (the low ten bits of a language identifier).
Rule RuleOf(std::int32_t languageId) {
    switch (languageId & 0x3ff) {
        case 0x04:  // Chinese
        case 0x11:  // Japanese
            return Rule::Single;
        case 0x05:  // Czech
            return Rule::Czech;
        case 0x0c:  // French
            return Rule::ZeroOneOther;
        case 0x19:  // Russian
            return Rule::Slavic;
        default:  // English, German, Italian, Spanish, Portuguese and any language without rules here
            return Rule::OneOther;
    }
}

}  // namespace

int PluralFormCount(std::int32_t languageId) {
    switch (RuleOf(languageId)) {
        case Rule::Single:
            return 1;
        case Rule::OneOther:
        case Rule::ZeroOneOther:
            return 2;
        case Rule::Slavic:
        case Rule::Czech:
            return 3;
    }
    return 2;
}

int PluralForm(std::int32_t languageId, long long count) {
    // The magnitude as unsigned: the smallest long long has no positive counterpart.
    const unsigned long long n =
        count < 0 ? 0ULL - static_cast<unsigned long long>(count) : static_cast<unsigned long long>(count);
    switch (RuleOf(languageId)) {
        case Rule::Single:
            return 0;
        case Rule::OneOther:
            return n == 1 ? 0 : 1;
        case Rule::ZeroOneOther:
            return n <= 1 ? 0 : 1;
        case Rule::Czech:
            return n == 1 ? 0 : n >= 2 && n <= 4 ? 1 : 2;
        case Rule::Slavic: {
            const unsigned long long last = n % 10;
            const unsigned long long lastTwo = n % 100;
            if (last == 1 && lastTwo != 11) return 0;
            if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return 1;
            return 2;
        }
    }
    return 0;
}

std::u16string ChoosePluralForm(std::u16string_view text, int form) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find(u'{', at);
        const std::size_t close = open == std::u16string_view::npos ? open : text.find(u'}', open);
        if (close == std::u16string_view::npos) break;
        out.append(text.substr(at, open - at));
        // The forms between the braces; the last one stands for the missing ones.
        std::u16string_view forms = text.substr(open + 1, close - open - 1);
        for (int i = 0; i < form; ++i) {
            const std::size_t bar = forms.find(u'|');
            if (bar == std::u16string_view::npos) break;
            forms.remove_prefix(bar + 1);
        }
        out.append(forms.substr(0, forms.find(u'|')));
        at = close + 1;
    }
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

std::u16string PluralText(std::int32_t languageId, std::u16string_view text, long long count) {
    return ChoosePluralForm(text, PluralForm(languageId, count));
}

}  // namespace kw
