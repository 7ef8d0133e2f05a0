// Any bytes as an own word list, with a separator, a case and a number of words taken from the first
// byte: loading must not raise, crash or read out of bounds; a list it takes holds distinct words, none
// blank, none with the separator; a passphrase drawn from it is valid UTF-16 (the digit never splits a
// pair), no longer than LongestPassphrase says, and its entropy a finite figure no larger than the draws'.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "FuzzGenerator.h"
#include "FuzzTarget.h"
#include "engine/Entropy.h"
#include "engine/PassphraseWords.h"
#include "engine/PasswordGenerator.h"
#include "support/RandomSource.h"
#include "support/WordListFile.h"

using kw::fuzz::Generator;
using kw::fuzz::HasLoneSurrogate;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte: two bits of separator (a space, none, 'a', a key outside the BMP), two of case, one
    // for the digit, three for the number of words (1 to 8).
    if (size < 1) return 0;
    static const std::u16string separators[] = {u" ", u"", u"a", u"\U0001F511"};
    kw::PassphraseOptions options{1 + (data[0] >> 5), separators[data[0] & 3], (data[0] >> 2) & 3,
                                  (data[0] & 16) != 0};
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const kw::WordListLoad load = kw::ParseWordList(bytes, options.separator);
    if (load.error != kw::WordListError::None) {
        if (load.list != nullptr || kw::WordListErrorText(load).empty()) std::abort();
        return 0;
    }
    const kw::WordList& list = *load.list;
    if (list.Size() != load.words || list.Size() < kw::MinOwnListWords) std::abort();
    std::set<std::string_view> distinct;
    for (int i = 0; i < list.Size(); ++i) {
        const std::u16string word = list.Word(i);
        if (word.empty() || HasLoneSurrogate(word) ||
            word.size() > static_cast<std::size_t>(list.LongestWord()))
            std::abort();
        if (!options.separator.empty() && word.find(options.separator) != std::u16string::npos) std::abort();
        distinct.insert(list.Utf8Word(i));
    }
    if (distinct.size() != static_cast<std::size_t>(list.Size())) std::abort();

    options.ownList = load.list;
    const std::u16string phrase = Generator().GeneratePassphrase(options);
    if (phrase.empty() || HasLoneSurrogate(phrase) || phrase.size() > kw::LongestPassphrase(options))
        std::abort();
    const kw::EntropyResult r = kw::EntropyOfPassphrase(options);
    const double most =
        options.words * std::log2(static_cast<double>(list.Size())) +
        (options.addDigit
             ? std::log2(10.0) + std::log2(static_cast<double>(kw::LongestPassphrase(options)) + 1.0)
             : 0.0);
    if (!std::isfinite(r.shannon) || r.shannon < -1e-9 || r.shannon > most + 1e-6 ||
        r.minEntropy > r.shannon + 1e-6)
        std::abort();
    return 0;
}
