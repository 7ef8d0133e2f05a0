// Passphrases: words of the EFF large word list, each drawn on its own over the whole list.
#include "engine/CRND.h"
#include "engine/PassphraseWords.h"
#include "engine/PasswordGenerator.h"
#include "engine/PasswordGeneratorRun.h"
#include "support/Error.h"
#include "support/StringHelpers.h"

namespace kw {

namespace {
constexpr std::string_view File = "PasswordGenerator";
}  // namespace

void PasswordGenerator::BuildPassphrase(const PassphraseOptions& options, std::u16string& out) {
    CryptoRandomizer* const random = RandomPools[PoolPassphraseWord];
    if (random == nullptr) AssertFailed(File, 1400);
    const PassphraseWordTable& words = PassphraseWordsUtf16();
    out.clear();
    for (int i = 0; i < options.words; ++i) {
        if (i > 0) out += options.separator;
        // Draw maps the 2^32 values onto the 7,776 words in even shares (each 552,336 or 552,337
        // values); no remainder is taken modulo the count.
        const std::size_t start = out.size();
        out += words.Word(static_cast<int>(random->Draw(0, kPassphraseWordCount - 1)));
        if (options.wordCase == PassphraseUpper) {
            for (std::size_t j = start; j < out.size(); ++j) out[j] = AsciiUpper(out[j]);
        } else if (options.wordCase == PassphraseTitle) {
            out[start] = AsciiUpper(out[start]);
        }
    }
    if (options.addDigit) InsertDigit(out, options.separator.size() == 2);
}

// One digit at one of the n + 1 places around the n characters; a separator outside the BMP is one
// character, so the digit never splits its pair.
void PasswordGenerator::InsertDigit(std::u16string& text, bool wideSeparator) {
    CryptoRandomizer* const digits = RandomPools[PoolPassphraseDigit];
    CryptoRandomizer* const places = RandomPools[PoolPassphrasePlace];
    if (digits == nullptr) AssertFailed(File, 1401);
    if (places == nullptr) AssertFailed(File, 1402);
    const auto digit = static_cast<char16_t>(u'0' + digits->Draw(0, 9));
    std::size_t characters = text.size();
    if (wideSeparator)
        for (const char16_t c : text) characters -= (c >= 0xDC00 && c <= 0xDFFF) ? 1 : 0;
    auto place = static_cast<std::size_t>(places->Draw(0, static_cast<std::uint32_t>(characters)));
    if (wideSeparator) {
        std::size_t unit = 0;
        for (; place > 0; --place) unit += (text[unit] >= 0xD800 && text[unit] <= 0xDBFF) ? 2 : 1;
        place = unit;
    }
    text.insert(place, 1, digit);
}

std::u16string PasswordGenerator::GeneratePassphrase(const PassphraseOptions& options, StringList* list,
                                                     unsigned count) {
    if (options.words < MinPassphraseWords || options.words > MaxPassphraseWords ||
        !IsPassphraseSeparator(options.separator)) {
        if (list) list->Clear();
        return {};
    }
    if (list) ClearList(*list);
    std::u16string password;
    RunBatch(
        list, count, [&](std::u16string& out) { BuildPassphrase(options, out); }, password);
    if (list) return {};
    return password;
}

}  // namespace kw
