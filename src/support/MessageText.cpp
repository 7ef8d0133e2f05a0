/*
 * Turns message ids into text, either through an installed lookup or from the English wording
 * built in here. Text() asks the lookup first and uses EnglishText() only when none is installed;
 * CountedText() then settles the plural forms by the rules of the installed language, or of
 * English. Both hooks are process-wide state, set for good by the Install functions or through a
 * guard by the Replace functions.
 */
#include "support/MessageText.h"
#include "support/MessageIds.h"
#include "support/Plural.h"

#include <utility>

namespace kw {

namespace {

// A function-local static is built on first use, so a lookup can be installed even while other
// files' globals are still being constructed. It starts empty, which Text() reads as "use the
// English wording".
TextLookup& InstalledLookup() {
    static TextLookup lookup;
    return lookup;
}

TextLanguageLookup& InstalledLanguage() {
    static TextLanguageLookup languageOf;
    return languageOf;
}

// The plural rules used while no language is installed; it has to match the language of
// EnglishText().
constexpr std::int32_t English = 1033;

}  // namespace

// Answers an empty string for an id without a case, and Text() relies on that to notice it. The
// placeholders are filled in order, so a changed wording must keep their number, kind and
// sequence. A group such as {symbol|symbols} holds the singular and plural forms that
// CountedText() chooses between.
std::u16string EnglishText(int id) {
    // The English defaults of the message texts; every language file repeats them under the same ids.
    switch (id) {
        case TextId::MaxPasswordLength:
            return u"Maximal password length is %d {symbol|symbols}.";
        case TextId::ProfileNameEmpty:
            return u"Pattern profile name can't be empty.";
        case TextId::DefaultProfileNotSaved:
            return u"Can't modify the built-in default profile.\nPlease rename it before saving.";
        case TextId::DefaultProfileNotDeleted:
            return u"Can't delete the built-in default profile.";
        case TextId::OverwriteProfileQuestion:
            return u"Overwrite existing profile '%s'?";
        case TextId::DeleteProfileQuestion:
            return u"Delete profile '%s'?";
        case TextId::PassphraseWordsRange:
            return u"The number of words must be specified as an integer in range from %d to %d.";
        case TextId::PassphraseWordListCredit:
            // The CC BY licences ask for attribution, so the credits here and under
            // PassphraseListsCredit have to stay when the wording changes.
            return u"Passphrase words: EFF large word list, \u00a9 2016 Electronic Frontier Foundation "
                   u"(www.eff.org/dice), CC BY 3.0 US";
        case TextId::WordListMissing:
            return u"No such file.";
        // The system's reason ends this text, so no full stop follows the placeholder.
        case TextId::WordListUnreadable:
            return u"The file cannot be read: %s";
        case TextId::WordListTooLarge:
            return u"The file is larger than %d MiB; a word list has one word a line.";
        case TextId::WordListNotUtf8:
            return u"Line %d is not UTF-8 text; a word list is a UTF-8 text file.";
        case TextId::WordListControlCharacter:
            return u"The word on line %d holds a control character, such as a tab.";
        // Two numbers but one counted noun: the braces belong to the second number, the character
        // limit, not to the line.
        case TextId::WordListWordTooLong:
            return u"The word on line %d is longer than %d {character|characters}.";
        case TextId::WordListSeparatorInWord:
            return u"The word on line %d contains the separator.";
        // The number needed comes first and the number found second; the noun agrees with the
        // first.
        case TextId::WordListTooFewWords:
            return u"Fewer than %d different {word|words}: %d.";
        // The reason comes in as a whole sentence with its own full stop, such as "No such file.",
        // so none is added after it. WordListFallback starts with its reason for the same cause.
        case TextId::WordListRefused:
            return u"The word list \u201c%s\u201d cannot be used. %s";
        case TextId::WordListFallback:
            return u"%s The list \u201c%s\u201d is used until the file can be read.";
        case TextId::WordListDuplicates:
            return u"%d repeated {word|words} dropped.";
        case TextId::WordListFewWords:
            // The bits arrive as ready-made text, hence %s. The figure for comparison is
            // log2(7776) = 12.92, the strength of one word drawn evenly from 7,776.
            return u"Only %d different {word|words}: %s bits a word; a list of 7,776 words gives 12.92.";
        case TextId::WordListPrefixes:
            return u"A word starts another and there is no separator: the strength shown is a lower bound.";
        case TextId::PassphraseListsCredit:
            return u"Other passphrase lists: German \u00a9 2021 Uli Fouquet and Brazilian Portuguese \u00a9 "
                   u"2019 drebs (diceware), CC BY 3.0; French, Italian, Spanish, Japanese and Chinese "
                   u"BIP-0039 lists \u00a9 2013-2014 Pavol Rusnak (python-mnemonic) and the Czech BIP-0039 "
                   u"list, MIT licence";
        case TextId::PassphraseOwnList:
            return u"Own list\u2026";
        case TextId::ClearClipboardDelayRange:
            return u"The number of seconds must be specified as an integer in range from %d to %d.";
        case TextId::ListCountRange:
            return u"The passwords count must be specified as an integer in range from %d to %d.";
        case TextId::Cancel:
            return u"Cancel";
        case TextId::StopGenerationFirst:
            return u"Stop passwords generation first.";
        case TextId::TextFilesFilter:
            return u"Text files (*.txt)";
        case TextId::AllFilesFilter:
            return u"All files (*.*)";
        case TextId::ListNotSaved:
            // The file name comes first; the reason goes on a line of its own.
            return u"The passwords list could not be saved to %s.\n%s";
        case TextId::Copy:
            return u"Copy";
        case TextId::SelectAll:
            return u"Select all";
        // The amounts are %s because they arrive already formatted as text, so the count that
        // picks the plural form has to be given to CountedText() separately as a number. The
        // adjacent literals are joined into one, which makes the space at the end of each piece
        // part of the sentence.
        case TextId::ListTooLargeForMemory:
            return u"A list of %s {password|passwords} needs about %s MB of memory, but only %s MB is "
                   u"available. Choose "
                   u"a "
                   u"smaller count.";
        case TextId::ListOutOfMemory:
            return u"Memory ran out after %s {password|passwords}. The run was stopped; the passwords made "
                   u"so far are "
                   u"kept.";
        case TextId::NoClassChecked:
            return u"Nothing to generate from: no character class is checked.";
        case TextId::EveryCharacterExcluded:
            return u"Nothing to generate from: every character of the checked classes is excluded.";
        case TextId::PatternEmpty:
            return u"Nothing to generate from: the pattern is empty.";
        case TextId::PatternDropsOut:
            return u"Nothing to generate from: every element of the pattern is excluded or repeated 0 times.";
        case TextId::AboutTranslator:
            return u"About translator";
        case TextId::Version:
            return u"Version:";
        case TextId::IconsBy:
            return u"Icons by %s";
        case TextId::Help:
            return u"Help";
        case TextId::Donation:
            return u"Donation";
        case TextId::PasswordLengthRange:
            return u"The password length must be specified as an integer in range from %d to %d.";
        case TextId::Confirmation:
            return u"Confirmation";
        case TextId::Error:
            return u"Error";
        case TextId::RandomSourceInitFailed:
            return u"Crypto API initialisation failed.";
        case TextId::RandomSourceFailed:
            return u"An error has occurred with Crypto API.";
        case TextId::ListKept:
            // The number kept comes first, then the total, which is the number the noun stands
            // beside.
            return u"%s of %s {password|passwords} kept.";
        case TextId::IconsCredit:
            return u"Icons by the Tango Desktop Project";
        case TextId::NothingOpenedAddress:
            return u"No web browser or mail program could be started for %s.";
        // These texts and the reasons after them are halves of one message, so they begin in lower
        // case and carry no full stop: "cannot write the file" and "the disk is full" become
        // "cannot write the file: the disk is full".
        case TextId::CannotCreateFile:
            return u"cannot create the file";
        case TextId::CannotOpenFile:
            return u"cannot open the file";
        case TextId::CannotWriteFile:
            return u"cannot write the file";
        case TextId::CannotReplaceFile:
            return u"cannot replace the file";
        case TextId::CannotCreateFolder:
            return u"cannot create the folder";
        case TextId::ReasonNoFolder:
            return u"the folder does not exist";
        case TextId::ReasonNoPermission:
            return u"access is denied";
        case TextId::ReasonDiskFull:
            return u"the disk is full";
        case TextId::ReasonReadOnly:
            return u"the disk is read-only";
        case TextId::ReasonIsFolder:
            return u"it is a folder";
        case TextId::SettingsNotRead:
            return u"The settings file could not be read:\n%s\nThe program uses the default settings, and "
                   u"changes will not be saved.";
        default:
            // Ids whose wording is not built in end here, SimplePage (100) for one.
            return {};
    }
}

// An installed lookup has the last word: what it returns is passed on as it is, even when empty,
// with no second try in English. The "<NO STRING>" mark appears only without a lookup, for an id
// that EnglishText() does not know.
std::u16string Text(int id) {
    if (const auto& lookup = InstalledLookup()) return lookup(id);
    std::u16string text = EnglishText(id);
    return text.empty() ? u"<NO STRING>" : text;
}

// `count` only selects the plural form here, so it must be the number that the noun in braces
// refers to. The language and the text come from two separate hooks: a text lookup installed
// without its language would have its plurals chosen by the English rules.
std::u16string CountedText(int id, long long count) {
    const auto& languageOf = InstalledLanguage();
    return PluralText(languageOf ? languageOf() : English, Text(id), count);
}

// Replaces whatever was installed before; an empty lookup brings the built-in English back. The
// change takes no lock, so it must not overlap a call to Text() on another thread.
void InstallTextLookup(TextLookup lookup) {
    InstalledLookup() = std::move(lookup);
}

// The guard is given the installed lookup itself by reference, so the caller has to keep the guard
// for as long as the replacement is wanted.
SeamGuard ReplaceTextLookup(TextLookup lookup) {
    return SeamGuard(InstalledLookup(), std::move(lookup));
}

// Belongs with InstallTextLookup(): set both for the same language, or the plural rules will not
// fit the texts. The function is called anew for every counted text, so a later change of language
// is followed without installing again.
void InstallTextLanguage(TextLanguageLookup languageOf) {
    InstalledLanguage() = std::move(languageOf);
}

SeamGuard ReplaceTextLanguage(TextLanguageLookup languageOf) {
    return SeamGuard(InstalledLanguage(), std::move(languageOf));
}

}  // namespace kw
