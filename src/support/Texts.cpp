/*
 * Turns a numeric message id into UTF-16 text. Text hands the id to the lookup set with
 * InstallTextLookup and, while none is set, takes the English table instead. Both functions reach
 * the lookup through InstalledLookup, one process-wide object with no lock around it, so it has to
 * be installed before other threads ask for texts.
 */
#include "support/Texts.h"

#include <utility>

namespace kw {

namespace {

// The static is built at the first call, so a text asked for while other globals are still being
// initialised finds a constructed, empty lookup.
TextLookup& InstalledLookup() {
    static TextLookup lookup;
    return lookup;
}

}  // namespace

std::u16string EnglishText(int id) {
    // The English defaults of the message texts; every language file repeats them under the same ids.
    switch (id) {
        case 211: return u"Maximal password length is %d symbols.";
        case 212: return u"Pattern profile name can't be empty.";
        case 213: return u"Can't modify the built-in default profile.\nPlease rename it before saving.";
        case 214: return u"Can't delete the built-in default profile.";
        case 215: return u"Overwrite existing profile '%s'?";
        case 216: return u"Delete profile '%s'?";
        case 406: return u"The passwords count must be specified as an integer in range from %d to %d.";
        case 410: return u"Cancel";
        case 413: return u"Stop passwords generation first.";
        case 414: return u"Text files (*.txt)";
        case 415: return u"All files (*.*)";
        case 416: return u"The passwords list could not be saved to %s.\n%s";
        case 417: return u"Copy";
        case 418: return u"Select all";
        case 506: return u"About translator";
        case 601: return u"Version:";
        case 602: return u"Icons by %s";
        case 700: return u"Help";
        case 701: return u"Donation";
        case 908: return u"The password length must be specified as an integer in range from %d to %d.";
        case 909: return u"Confirmation";
        case 5000: return u"Error";
        case 5001: return u"Crypto API initialisation failed.";
        case 5002: return u"An error has occurred with Crypto API.";
        case 5003: return u"The settings file could not be read:\n%s\nThe program uses the default settings, and changes will not be saved.";
        default: return {};
    }
}

std::u16string Text(int id) {
    // An installed lookup has the last word: its result is returned as it is, even when empty,
    // without a turn to the English table.
    if (const auto& lookup = InstalledLookup()) return lookup(id);
    std::u16string text = EnglishText(id);
    // An id outside the table, such as 412, gives this visible mark instead of a blank message.
    return text.empty() ? u"<NO STRING>" : text;
}

void InstallTextLookup(TextLookup lookup) {
    InstalledLookup() = std::move(lookup);
}

}  // namespace kw
