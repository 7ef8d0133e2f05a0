#pragma once

// The ids of the message texts (the numbered strings of every language file, English wording in
// support/MessageText.cpp and the language files) and of the built-in strings (localization/
// LanguageStringTable.cpp). The numbers are fixed by the language files; code names them here only.

namespace kw::TextId {

// Simple page.
constexpr int SimplePage = 100;
constexpr int SimpleDescription = 101;
constexpr int UseLowerCase = 102;
constexpr int UseLowerCaseHint = 103;
constexpr int UseUpperCase = 104;
constexpr int UseUpperCaseHint = 105;
constexpr int UseDigits = 106;
constexpr int UseDigitsHint = 107;
constexpr int UseSpecial = 108;
constexpr int UseSpecialHint = 109;
constexpr int ExcludeCharacters = 110;
constexpr int ExcludeCharactersHint = 111;
constexpr int ExcludedCharactersHint = 112;
constexpr int ResetExcludedHint = 113;

// Pattern page.
constexpr int PatternPage = 200;
constexpr int PatternDescription = 201;
constexpr int PatternProfile = 202;
constexpr int PatternProfileHint = 203;
constexpr int SaveProfileHint = 204;
constexpr int DeleteProfileHint = 205;
constexpr int Pattern = 206;
constexpr int PatternHint = 207;
constexpr int PatternHelpHint = 208;
constexpr int Shuffle = 209;
constexpr int ShuffleHint = 210;
constexpr int MaxPasswordLength = 211;  // "%d"
constexpr int ProfileNameEmpty = 212;
constexpr int DefaultProfileNotSaved = 213;
constexpr int DefaultProfileNotDeleted = 214;
constexpr int OverwriteProfileQuestion = 215;  // "%s"
constexpr int DeleteProfileQuestion = 216;     // "%s"

// Pronounceable page.
constexpr int PronounceablePage = 300;
constexpr int PronounceableDescription = 301;
constexpr int LowerCase = 302;
constexpr int LowerCaseHint = 303;
constexpr int UpperCase = 304;
constexpr int UpperCaseHint = 305;
constexpr int MixedCase = 306;
constexpr int MixedCaseHint = 307;
constexpr int UseSubstitution = 308;
constexpr int UseSubstitutionHint = 309;
constexpr int SubstitutionSingle = 310;
constexpr int SubstitutionSingleHint = 311;
constexpr int SubstitutionMulti = 312;
constexpr int SubstitutionMultiHint = 313;

// Passphrase page.
constexpr int PassphrasePage = 350;
constexpr int PassphraseDescription = 351;
constexpr int PassphraseWords = 352;
constexpr int PassphraseWordsHint = 353;
constexpr int PassphraseSeparator = 354;
constexpr int PassphraseSeparatorHint = 355;
constexpr int PassphraseLower = 356;
constexpr int PassphraseLowerHint = 357;
constexpr int PassphraseTitle = 358;
constexpr int PassphraseTitleHint = 359;
constexpr int PassphraseUpper = 360;
constexpr int PassphraseUpperHint = 361;
constexpr int PassphraseDigit = 362;
constexpr int PassphraseDigitHint = 363;
constexpr int PassphraseWordsRange = 364;  // "%d" "%d"
constexpr int PassphraseWordListCredit = 365;
constexpr int PassphraseNoSeparator = 366;  // shown in the empty separator box
constexpr int PassphraseList = 367;
constexpr int PassphraseListHint = 368;
constexpr int PassphraseOwnList = 369;  // the last row of the list box: opens a file dialog
// Why the user's own word list cannot be used.
constexpr int WordListMissing = 370;
constexpr int WordListUnreadable = 371;        // "%s": the system's reason
constexpr int WordListTooLarge = 372;          // "%d" MiB
constexpr int WordListNotUtf8 = 373;           // "%d" line
constexpr int WordListControlCharacter = 374;  // "%d" line
constexpr int WordListWordTooLong = 375;       // "%d" line, "%d" characters
constexpr int WordListSeparatorInWord = 376;   // "%d" line
constexpr int WordListTooFewWords = 377;       // "%d" needed, "%d" found
constexpr int WordListRefused = 378;           // "%s" file name, "%s" reason
constexpr int WordListFallback = 379;          // "%s" reason, "%s" the list used instead
// What a taken own list should tell.
constexpr int WordListDuplicates = 380;  // "%d"
constexpr int WordListFewWords = 381;    // "%d" words, "%s" bits a word
constexpr int WordListPrefixes = 382;
constexpr int PassphraseListsCredit = 383;  // the lists other than the English one

// Site page.
constexpr int SitePage = 800;
constexpr int SiteDescription = 801;
constexpr int SiteHost = 802;
constexpr int SiteHostHint = 803;
constexpr int SiteRules = 804;
constexpr int SiteRulesHint = 805;
constexpr int SiteRulesResetHint = 806;
constexpr int SiteLength = 807;
constexpr int SiteLengthHint = 808;
constexpr int SiteLimits = 809;       // "%d" "%d"
constexpr int SiteUnder80Bits = 810;  // the warning on the page
constexpr int SiteUnknownHost = 811;
constexpr int SiteRulesSyntax = 812;  // "%d": the position
constexpr int SiteUnsatisfiable = 813;
constexpr int SiteTooComplex = 814;
constexpr int SiteSpaceLeftOut = 815;     // a set names the space beside other characters
constexpr int SiteNonAsciiLeftOut = 816;  // "%s": the characters

// List page.
constexpr int ListPage = 400;
constexpr int ListDescription = 401;
constexpr int ListProfile = 402;
constexpr int ListProfileHint = 403;
constexpr int ListCount = 404;
constexpr int ListCountHint = 405;
constexpr int ListCountRange = 406;  // "%d" "%d"
constexpr int Passwords = 407;
constexpr int PasswordsListHint = 408;
constexpr int GenerateListHint = 409;
constexpr int Cancel = 410;
constexpr int SaveListHint = 411;
constexpr int CopyListHint = 412;
constexpr int StopGenerationFirst = 413;
constexpr int TextFilesFilter = 414;
constexpr int AllFilesFilter = 415;
constexpr int ListNotSaved = 416;  // "%s" "%s"
constexpr int Copy = 417;
constexpr int SelectAll = 418;
constexpr int ListTooLargeForMemory = 419;  // "%s" "%s" "%s"
constexpr int ListOutOfMemory = 420;        // "%s"
constexpr int ListKept = 421;               // "%s" "%s"

// Settings page.
constexpr int SettingsPage = 500;
constexpr int SettingsDescription = 501;
constexpr int View = 502;
constexpr int Language = 503;
constexpr int LanguageHint = 504;
constexpr int AboutTranslatorHint = 505;
constexpr int AboutTranslator = 506;
constexpr int StayOnTop = 507;
constexpr int StayOnTopHint = 508;
constexpr int Security = 509;
constexpr int ClearClipboardOnExit = 510;
constexpr int ClearClipboardOnExitHint = 511;
constexpr int ClearClipboardAfterCopy = 512;
constexpr int ClearClipboardAfterCopyHint = 513;
constexpr int ClearClipboardDelay = 514;
constexpr int ClearClipboardDelayHint = 515;
constexpr int ClearClipboardDelayRange = 516;  // "%d" "%d"
constexpr int KeepOutOfClipboardHistory = 517;
constexpr int KeepOutOfClipboardHistoryHint = 518;

// About page.
constexpr int AboutPage = 600;
constexpr int Version = 601;
constexpr int IconsBy = 602;  // "%s"
constexpr int License = 603;
constexpr int Donate = 604;
constexpr int DonateHint = 605;
constexpr int IconsCredit = 606;
constexpr int NothingOpenedAddress = 607;  // "%s"

// Help window.
constexpr int Help = 700;
constexpr int Donation = 701;

// Common.
constexpr int Parameters = 900;
constexpr int Password = 901;
constexpr int Generate = 902;
constexpr int GenerateHint = 903;
constexpr int CopyPasswordHint = 904;
constexpr int PasswordHint = 905;
constexpr int PasswordLength = 906;
constexpr int PasswordLengthHint = 907;
constexpr int PasswordLengthRange = 908;  // "%d" "%d"
constexpr int Confirmation = 909;
constexpr int EntropyExact = 910;       // "%s"
constexpr int EntropyLowerBound = 911;  // "%s"
constexpr int EntropyHint = 912;        // the figure's hint before it followed the password shown
constexpr int EntropyShownHint = 917;
constexpr int NoClassChecked = 913;
constexpr int EveryCharacterExcluded = 914;
constexpr int PatternEmpty = 915;
constexpr int PatternDropsOut = 916;

// Accessibility.
constexpr int Pages = 950;

// Errors.
constexpr int Error = 5000;
constexpr int RandomSourceInitFailed = 5001;
constexpr int RandomSourceFailed = 5002;
constexpr int SettingsNotRead = 5003;      // "%s"
constexpr int SettingsNotWritable = 5004;  // "%s"
// What failed and why, after a colon: "cannot create the file: the folder does not exist".
constexpr int CannotCreateFile = 5020;
constexpr int CannotOpenFile = 5021;
constexpr int CannotWriteFile = 5022;
constexpr int CannotReplaceFile = 5023;
constexpr int CannotCreateFolder = 5024;
constexpr int ReasonNoFolder = 5025;
constexpr int ReasonNoPermission = 5026;
constexpr int ReasonDiskFull = 5027;
constexpr int ReasonReadOnly = 5028;
constexpr int ReasonIsFolder = 5029;

}  // namespace kw::TextId

namespace kw::BuiltInId {

constexpr int NoString = 0;
constexpr int HelpPagePrefix = 1;
constexpr int UnhandledError = 2;
constexpr int EnglishLanguageName = 3;
constexpr int EnglishLanguageAuthor = 4;
constexpr int ProgramName = 5;
constexpr int IconsAuthor = 6;
constexpr int Copyright = 7;
constexpr int HomeLink = 8;
constexpr int EmailLink = 9;
constexpr int IconsLink = 10;
constexpr int DonationAddress = 11;

}  // namespace kw::BuiltInId
