#include "localization/LanguageStringTable.h"

#include "support/MessageIds.h"
#include "support/MessageText.h"

namespace kw {

std::u16string BuiltInString(int id) {
    switch (id) {
        case BuiltInId::NoString:
            return u"<NO STRING>";
        case BuiltInId::HelpPagePrefix:
            return u"Help_";
        case BuiltInId::UnhandledError:
            return u"An unhandled error has occurred!\n"
                   u"Please report it to support@keywright.example, together with the message below.\n\n";
        case BuiltInId::EnglishLanguageName:
            return u"English (Default)";
        // The English language file's author text is the same sentence.
        case BuiltInId::EnglishLanguageAuthor:
            return u"If you would like to translate Keywright into another language, please write to "
                   u"support@keywright.example.";
        case BuiltInId::ProgramName:
            return u"Keywright";
        case BuiltInId::IconsAuthor:
            return u"the Tango Desktop Project";
        case BuiltInId::Copyright:  // the year is the version block's, set in the top CMakeLists.txt
            return u"Copyright \u00A9 " KW_COPYRIGHT_YEAR;
        // The link texts are the host and the address themselves, the same in every language.
        case BuiltInId::HomeLink:
            return u"<a href=\"https://keywright.example/\">keywright.example</a>";
        case BuiltInId::EmailLink:
            return u"<a href=\"mailto:support@keywright.example?subject=Keywright&body=App. version is %s\">"
                   u"support@keywright.example</a>";
        case BuiltInId::IconsLink:
            return u"<a href=\"http://tango.freedesktop.org/\">tango.freedesktop.org</a>";
        case BuiltInId::DonationAddress:
            return u"https://keywright.example/donate?proj_id=%d&version=%s&lang_id=%d";
        // The one message text the core never raises itself, so support/MessageText.cpp does not carry it.
        case TextId::License:
            return u"This program is free software.";
        default:
            return EnglishText(id);
    }
}

}  // namespace kw
