/*
 * Serialises a compiled pattern into one line of JSON. ExplainJson walks the top-level elements
 * and AppendElement writes one object for each, calling itself for the members of a set. All of
 * them append to the same string, so the order of calls is the order of the output. The exclusion
 * never removes an entry here; it is only passed on to the entropy figures.
 */
#include "engine/Explain.h"

#include <cstdio>

#include "engine/Entropy.h"
#include "support/StringHelpers.h"

namespace kw {

namespace {

void AppendJsonString(std::string& out, char32_t ch) {
    out += '"';
    if (ch == U'"' || ch == U'\\') {
        out += '\\';
        out += static_cast<char>(ch);
    } else if (ch < 0x20 || (ch >= 0xD800 && ch <= 0xDFFF)) {
        // Control characters, and lone surrogates, which have no UTF-8 form of their own.
        char escaped[8];
        // Only values up to 0xDFFF get here, so the escape is six characters plus the terminator
        // and fits the buffer.
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(ch));
        out += escaped;
    } else {
        char16_t units[MaxUnitsPerElement];
        out += ToUtf8(std::u16string_view(
            units, static_cast<std::size_t>(TEEscapedChar(ch).GenerateTo(units) - units)));
    }
    out += '"';
}

std::string Bits(double bits) {
    char text[32];
    // Adding 0.0 turns a negative zero into a positive one.
    std::snprintf(text, sizeof text, "%.4f", bits + 0.0);  // never "-0.0000"
    return text;
}

void AppendElement(std::string& out, const TEBase& element, std::u16string_view exclusion) {
    const int kind = element.Kind();
    if (kind >= TEBase::FirstClassKind && kind <= TEBase::LastClassKind) {
        out += "{\"class\":";
        // The index relies on Placeholders being in the same order as the class kinds.
        AppendJsonString(out, Placeholders[static_cast<std::size_t>(kind - TEBase::FirstClassKind)]);
    } else if (kind == TEBase::EscapedCharKind) {
        out += "{\"lit\":";
        AppendJsonString(out, static_cast<const TEEscapedChar&>(element).symbol);
    } else {
        // Every remaining kind is cast to a set unchecked, so a new kind needs its own branch
        // above.
        out += "{\"set\":[";
        bool first = true;
        for (const auto& member : static_cast<const TECustomSet&>(element).Members()) {
            if (!first) out += ',';
            first = false;
            AppendElement(out, *member, exclusion);
        }
        out += ']';
    }
    const EntropyResult figures = EntropyOfElement(element, exclusion);
    out += ",\"bits\":" + Bits(figures.shannon) + ",\"min_bits\":" + Bits(figures.minEntropy) + "}";
}

}  // namespace

std::string ExplainJson(const std::vector<TEBasePtr>& elements, std::u16string_view exclusion) {
    std::string out = "[";
    bool first = true;
    for (const auto& element : elements) {
        if (!first) out += ',';
        first = false;
        AppendElement(out, *element, exclusion);
    }
    return out + "]";
}

}  // namespace kw
