// Passphrases: words of one word list, each drawn on its own over the whole list.
#include "engine/CRND.h"
#include "engine/CaseMapping.h"
#include "engine/PassphraseWords.h"
#include "engine/PasswordGenerator.h"
#include "engine/PasswordGeneratorRun.h"
#include "support/Error.h"
#include "support/StringHelpers.h"

namespace kw {

namespace {
constexpr std::string_view File = "PasswordGenerator";
}  // namespace

void PasswordGenerator::BuildPassphrase(const PassphraseOptions& options, const WordList& words,
                                        std::u16string& out) {
    CryptoRandomizer* const random = RandomPools[PoolPassphraseWord];
    if (random == nullptr) AssertFailed(File, 1400);
    const auto last = static_cast<std::uint32_t>(words.Size() - 1);
    out.clear();
    for (int i = 0; i < options.words; ++i) {
        if (i > 0) out += options.separator;
        // Draw maps the 2^32 values onto the words in even shares (for 7,776 words each 552,336 or
        // 552,337 values); no remainder is taken modulo the count.
        const std::size_t start = out.size();
        words.AppendWord(static_cast<int>(random->Draw(0, last)), out);
        if (options.wordCase != PassphraseLower) ApplyPassphraseCase(out, start, options.wordCase);
    }
    if (options.addDigit) InsertDigit(out);
}

// One digit at one of the n + 1 places around the n characters; a character outside the BMP (in a word or
// the separator) is one character, so the digit never splits its pair.
void PasswordGenerator::InsertDigit(std::u16string& text) {
    CryptoRandomizer* const digits = RandomPools[PoolPassphraseDigit];
    CryptoRandomizer* const places = RandomPools[PoolPassphrasePlace];
    if (digits == nullptr) AssertFailed(File, 1401);
    if (places == nullptr) AssertFailed(File, 1402);
    const auto digit = static_cast<char16_t>(u'0' + digits->Draw(0, 9));
    std::size_t pairs = 0;
    for (std::size_t unit = 0; unit + 1 < text.size(); ++unit)
        pairs += (text[unit] >= 0xD800 && text[unit] <= 0xDBFF && text[unit + 1] >= 0xDC00 &&
                  text[unit + 1] <= 0xDFFF)
                     ? 1
                     : 0;
    std::uint32_t place = places->Draw(0, static_cast<std::uint32_t>(text.size() - pairs));
    std::size_t unit = place;
    if (pairs > 0) {
        for (unit = 0; place > 0; --place) {
            int units = 1;
            CharacterAt(text, unit, units);
            unit += static_cast<std::size_t>(units);
        }
    }
    text.insert(unit, 1, digit);
}

std::u16string PasswordGenerator::GeneratePassphrase(const PassphraseOptions& options, StringList* list,
                                                     unsigned count) {
    const WordList* const words = PassphraseWordList(options);
    if (words == nullptr || words->Size() < 1 || options.words < MinPassphraseWords ||
        options.words > MaxPassphraseWords || !IsPassphraseSeparator(options.separator)) {
        if (list) list->Clear();
        return {};
    }
    if (list) ClearList(*list);
    std::u16string password;
    RunBatch(
        list, count, [&](std::u16string& out) { BuildPassphrase(options, *words, out); }, password);
    if (list) return {};
    return password;
}

}  // namespace kw
