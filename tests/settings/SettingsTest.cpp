#include "ExpectError.h"
#include "settings/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#if KW_TEST_POSIX
#include <unistd.h>
#endif

#include "TestFiles.h"
#include "support/Error.h"
#include "support/Limits.h"
#include "support/StringHelpers.h"
#include "support/TextFile.h"
#include "support/UiLanguage.h"

namespace kw {
namespace {

using ::testing::ElementsAre;

constexpr ScreenRect kScreen{0, 0, 1920, 1080};
constexpr WindowSize kMainWindow{400, 300};

void WriteIni(const std::filesystem::path& file, std::u16string_view text) {
    test::WriteBytes(file, test::Utf16Le(text));
}

class SettingsTest : public ::testing::Test {
protected:
    const SeamGuard uiLanguage_ = ReplaceUserDefaultUILanguage(1033);

    std::unique_ptr<Settings> Open(std::u16string_view text) {
        WriteIni(file_, text);
        return std::make_unique<Settings>(file_);
    }

    test::TempFolder dir_;
    std::filesystem::path file_ = dir_ / "Keywright.ini";
};

TEST_F(SettingsTest, FirstStartWithoutFileGivesDefaults) {
    Settings s(file_);
    EXPECT_EQ(s.GetSimpleLength(), 8);
    const SimpleCharClasses classes = s.GetSimpleCharClasses();
    EXPECT_TRUE(classes.lower && classes.upper && classes.digits && classes.special);
    EXPECT_FALSE(s.GetSimpleExclude());
    EXPECT_EQ(s.GetSimpleExcludedChars(), u"!i0Oo1l|.,'`");
    EXPECT_EQ(s.GetSimpleExcludedChars().size(), 12u);
    EXPECT_EQ(s.GetPronounceableLength(), 8);
    EXPECT_EQ(s.GetCaseMode(), 0);
    EXPECT_FALSE(s.GetUseSubstitution());
    EXPECT_FALSE(s.GetMultiSubstitution());
    EXPECT_EQ(s.GetListMethod(), 0);
    EXPECT_EQ(s.GetListCount(), 25);
    const WindowPosition position = s.GetMainPosition(kScreen, kMainWindow);
    EXPECT_EQ(position.left, 760);
    EXPECT_EQ(position.top, 390);
    EXPECT_TRUE(s.GetStayOnTop());
    EXPECT_FALSE(s.GetClearClipboard());
    EXPECT_FALSE(s.GetClearClipboardAfterCopy());
    EXPECT_TRUE(s.GetKeepOutOfClipboardHistory());
    EXPECT_EQ(s.GetClearClipboardDelay(), 20);
    const PassphraseOptions phrase = s.GetPassphraseOptions();
    EXPECT_EQ(phrase.words, 6);
    EXPECT_EQ(phrase.separator, u" ");
    EXPECT_EQ(phrase.wordCase, PassphraseLower);
    EXPECT_FALSE(phrase.addDigit);
    const HelpWindowPlacement help = s.GetHelpWindowPlacement(kScreen);
    EXPECT_EQ(help.width, 615);
    EXPECT_EQ(help.height, 460);
    EXPECT_EQ(help.left, 652);
    EXPECT_EQ(help.top, 310);
    EXPECT_EQ(help.state, HelpWindowNormal);
    EXPECT_EQ(s.GetLanguage(), 1033);
}

// --- Stored values and their fallbacks -------------------------------------------------------------------

struct StoredCase {
    const char* name;
    std::u16string file;
    std::function<int(const Settings&)> get;
    int expected;
};

void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsStoredTest : public SettingsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(SettingsStoredTest, ReadsWithRangeCheck) {
    const auto s = Open(GetParam().file);
    EXPECT_EQ(GetParam().get(*s), GetParam().expected);
}

const auto simpleLength = [](const Settings& s) { return s.GetSimpleLength(); };
const auto pronLength = [](const Settings& s) { return s.GetPronounceableLength(); };
const auto listCount = [](const Settings& s) { return s.GetListCount(); };
const auto listRowOfThree = [](const Settings& s) { return Settings::ListMethodRow(s.GetListMethod(), 3); };
const auto caseMode = [](const Settings& s) { return s.GetCaseMode(); };
const auto stayOnTop = [](const Settings& s) { return int{s.GetStayOnTop()}; };
const auto clearClipboard = [](const Settings& s) { return int{s.GetClearClipboard()}; };
const auto useSubst = [](const Settings& s) { return int{s.GetUseSubstitution()}; };
const auto helpState = [](const Settings& s) { return s.GetHelpWindowPlacement(kScreen).state; };
const auto words = [](const Settings& s) { return s.GetPassphraseOptions().words; };
const auto wordCase = [](const Settings& s) { return s.GetPassphraseOptions().wordCase; };
const auto separatorUnit = [](const Settings& s) {
    return static_cast<int>(s.GetPassphraseOptions().separator[0]);
};
const auto separatorUnits = [](const Settings& s) {
    return static_cast<int>(s.GetPassphraseOptions().separator.size());
};
const auto digit = [](const Settings& s) { return int{s.GetPassphraseOptions().addDigit}; };
const auto clearAfterCopy = [](const Settings& s) { return int{s.GetClearClipboardAfterCopy()}; };
const auto clipboardDelay = [](const Settings& s) { return s.GetClearClipboardDelay(); };
const auto outOfHistory = [](const Settings& s) { return int{s.GetKeepOutOfClipboardHistory()}; };

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoredTest,
    ::testing::Values(
        StoredCase{"Length2000", u"[SIMPLE]\r\nLenght=2000\r\n", simpleLength, 8},
        StoredCase{"LengthText", u"[SIMPLE]\r\nLenght=abc\r\n", simpleLength, 8},
        StoredCase{"LengthZero", u"[SIMPLE]\r\nLenght=0\r\n", simpleLength, 8},
        StoredCase{"LengthMax", u"[SIMPLE]\r\nLenght=" + ToU16(MaxPasswordLength) + u"\r\n", simpleLength,
                   MaxPasswordLength},
        StoredCase{"LengthHex", u"[simple]\r\nlenght=0x10\r\n", simpleLength, 16},
        StoredCase{"LengthCorrectlySpelledIsNotRead", u"[SIMPLE]\r\nLength=12\r\n", simpleLength, 8},
        StoredCase{"PronLengthOwnSection", u"[SIMPLE]\r\nLenght=5\r\n[PRONOUNCEABLE]\r\nLenght=1\r\n",
                   pronLength, 1},
        StoredCase{"PronLengthAboveMax",
                   u"[PRONOUNCEABLE]\r\nLenght=" + ToU16(MaxPasswordLength + 1) + u"\r\n", pronLength, 8},
        StoredCase{"CountNegative", u"[LIST]\r\nCount=-3\r\n", listCount, 25},
        StoredCase{"CountZero", u"[LIST]\r\nCount=0\r\n", listCount, 0},
        StoredCase{"CountMax", u"[LIST]\r\nCount=" + ToU16(MaxPasswordCount) + u"\r\n", listCount,
                   MaxPasswordCount},
        StoredCase{"CountOverflow", u"[LIST]\r\nCount=" + ToU16(MaxPasswordCount + 1LL) + u"\r\n", listCount,
                   25},
        StoredCase{"Profile7OfThreeSelectsLast", u"[LIST]\r\nProfile=7\r\n", listRowOfThree, 2},
        StoredCase{"ProfileNegative", u"[LIST]\r\nProfile=-4\r\n", listRowOfThree, 0},
        StoredCase{"ProfileOne", u"[LIST]\r\nProfile=1\r\n", listRowOfThree, 1},
        StoredCase{"SymbCase5IsLower", u"[PRONOUNCEABLE]\r\nSymbCase=5\r\n", caseMode, 0},
        StoredCase{"SymbCaseNegative", u"[PRONOUNCEABLE]\r\nSymbCase=-1\r\n", caseMode, 0},
        StoredCase{"SymbCaseMixed", u"[PRONOUNCEABLE]\r\nSymbCase=2\r\n", caseMode, 2},
        StoredCase{"StayOnTopOff", u"[MAIN]\r\nStayOnTop=0\r\n", stayOnTop, 0},
        StoredCase{"StayOnTopJunkKeepsDefault", u"[MAIN]\r\nStayOnTop=yes\r\n", stayOnTop, 1},
        StoredCase{"ClearClipboardAnyNonZero", u"[MAIN]\r\nClearClipboard=5\r\n", clearClipboard, 1},
        StoredCase{"UseSubstOn", u"[PRONOUNCEABLE]\r\nUseSubst=1\r\n", useSubst, 1},
        StoredCase{"State258IsMaximized", u"[BROWSER]\r\nState=258\r\n", helpState, 2},
        StoredCase{"State3IsNormal", u"[BROWSER]\r\nState=3\r\n", helpState, 0},
        StoredCase{"State255IsNormal", u"[BROWSER]\r\nState=255\r\n", helpState, 0},
        StoredCase{"StateMinus254IsMaximized", u"[BROWSER]\r\nState=-254\r\n", helpState, 2},
        StoredCase{"StateMinimized", u"[BROWSER]\r\nState=1\r\n", helpState, 1},
        StoredCase{"WordsTwenty", u"[PASSPHRASE]\r\nWords=20\r\n", words, 20},
        StoredCase{"WordsTwentyOne", u"[PASSPHRASE]\r\nWords=21\r\n", words, 6},
        StoredCase{"WordsZero", u"[PASSPHRASE]\r\nWords=0\r\n", words, 6},
        StoredCase{"CaseTitle", u"[PASSPHRASE]\r\nCase=1\r\n", wordCase, PassphraseTitle},
        StoredCase{"CaseThreeIsLower", u"[PASSPHRASE]\r\nCase=3\r\n", wordCase, PassphraseLower},
        StoredCase{"SeparatorDash", u"[PASSPHRASE]\r\nSeparator=-\r\n", separatorUnit, u'-'},
        StoredCase{"SeparatorSpaceEscaped",
                   u"[MAIN]\r\nFormatVersion=2\r\n[PASSPHRASE]\r\nSeparator=\\u0020\r\n", separatorUnit,
                   u' '},
        StoredCase{"SeparatorNone", u"[PASSPHRASE]\r\nSeparator=\r\n", separatorUnits, 0},
        StoredCase{"SeparatorOutsideTheBmp", u"[PASSPHRASE]\r\nSeparator=\U0001F511\r\n", separatorUnits, 2},
        StoredCase{"SeparatorTooLongIsSpace", u"[PASSPHRASE]\r\nSeparator=--\r\n", separatorUnit, u' '},
        StoredCase{"DigitOn", u"[PASSPHRASE]\r\nDigit=1\r\n", digit, 1},
        StoredCase{"ClearAfterCopyOn", u"[MAIN]\r\nClearClipboardAfterCopy=1\r\n", clearAfterCopy, 1},
        StoredCase{"DelayFive", u"[MAIN]\r\nClearClipboardDelay=5\r\n", clipboardDelay, 5},
        StoredCase{"IntoClipboardHistory", u"[MAIN]\r\nKeepOutOfClipboardHistory=0\r\n", outOfHistory, 0},
        StoredCase{"ClipboardHistoryText", u"[MAIN]\r\nKeepOutOfClipboardHistory=no\r\n", outOfHistory, 1},
        StoredCase{"DelayFour", u"[MAIN]\r\nClearClipboardDelay=4\r\n", clipboardDelay, 20},
        StoredCase{"Delay601", u"[MAIN]\r\nClearClipboardDelay=601\r\n", clipboardDelay, 20}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SettingsTest, ExclusionTextIsUnescapedAndMayBeEmpty) {
    auto s = Open(u"[SIMPLE]\r\nExclSymbols=a\\tb\r\n");
    EXPECT_EQ(s->GetSimpleExcludedChars(), u"a\tb");
    s = Open(u"[SIMPLE]\r\nExclSymbols=\r\n");
    EXPECT_EQ(s->GetSimpleExcludedChars(), u"");
}

// --- Window placement ----------------------------------------------------------------------------------

struct PositionCase {
    const char* name;
    std::u16string_view file;
    ScreenRect screen;
    int left;
    int top;
};

void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.name;
}

class MainPositionTest : public SettingsTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(MainPositionTest, StoredOrCentred) {
    const auto s = Open(GetParam().file);
    const WindowPosition p = s->GetMainPosition(GetParam().screen, kMainWindow);
    EXPECT_EQ(p.left, GetParam().left);
    EXPECT_EQ(p.top, GetParam().top);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainPositionTest,
    ::testing::Values(
        PositionCase{"Stored", u"[MAIN]\r\nLeft=100\r\nTop=50\r\n", kScreen, 100, 50},
        PositionCase{"FarLeftCentres", u"[MAIN]\r\nLeft=-32000\r\nTop=-32000\r\n", kScreen, 760, 390},
        PositionCase{"OnTheEdgeIsKept", u"[MAIN]\r\nLeft=1920\r\nTop=1080\r\n", kScreen, 1920, 1080},
        PositionCase{"BeyondCentres", u"[MAIN]\r\nLeft=1921\r\nTop=1081\r\n", kScreen, 760, 390},
        // Only the width counts, not left + width: a monitor left of the primary one shifts the centre.
        PositionCase{"VirtualScreenOffset", u"[MAIN]\r\nLeft=-5\r\nTop=20\r\n",
                     ScreenRect{-1920, -100, 3840, 1180}, -200, 20},
        PositionCase{"StoredButBeyondWidthOfOffsetScreen", u"[MAIN]\r\nLeft=2000\r\n",
                     ScreenRect{-1920, 0, 1921, 1080}, -1920 + 760, 390},
        // (301 - 400) / 2 truncates toward zero: -49, not -50.
        PositionCase{"TruncatesTowardZero", u"", ScreenRect{0, 0, 301, 201}, -49, -49}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SettingsTest, HelpWindowSizeFallsBackBeforeCentring) {
    auto s = Open(u"[BROWSER]\r\nWidth=5000\r\nHeight=-1\r\n");
    HelpWindowPlacement p = s->GetHelpWindowPlacement(ScreenRect{-100, 10, 1001, 801});
    EXPECT_EQ(p.width, 615);
    EXPECT_EQ(p.height, 460);
    EXPECT_EQ(p.left, -100 + (1001 - 615) / 2);
    EXPECT_EQ(p.top, 10 + (801 - 460) / 2);

    s = Open(u"[BROWSER]\r\nLeft=5\r\nTop=6\r\nWidth=700\r\nHeight=500\r\nState=2\r\n");
    p = s->GetHelpWindowPlacement(kScreen);
    EXPECT_EQ(p.left, 5);
    EXPECT_EQ(p.top, 6);
    EXPECT_EQ(p.width, 700);
    EXPECT_EQ(p.height, 500);
    EXPECT_EQ(p.state, HelpWindowMaximized);
}

TEST_F(SettingsTest, HelpWindowPlacementIsStoredOnlyWhenNotMinimizedAndNotBeingApplied) {
    Settings s(file_);
    s.SaveHelpWindowPlacement({10, 20, 700, 500, HelpWindowNormal});
    s.SaveHelpWindowPlacement({0, 0, 160, 30, HelpWindowMinimized});
    s.SaveHelpWindowPlacement({-8, -8, 1936, 1096, HelpWindowMaximized});
    EXPECT_THAT(s.GetStrings(), ElementsAre(u"[BROWSER]", u"Left=10", u"Top=20", u"Width=700", u"Height=500",
                                            u"State=2", u""));

    std::vector<HelpWindowPlacement> applied;
    s.ApplyHelpWindowPlacement(kScreen, [&](const HelpWindowPlacement& p) {
        applied.push_back(p);
        EXPECT_TRUE(s.ApplyingHelpWindow());
        // The window's own move and size notifications while it is placed.
        s.SaveHelpWindowPlacement({1, 1, 1, 1, HelpWindowNormal});
    });
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].left, 10);
    EXPECT_EQ(applied[0].state, HelpWindowMaximized);
    EXPECT_FALSE(s.ApplyingHelpWindow());
    EXPECT_EQ(s.ReadInteger(u"BROWSER", u"Left", -1), 10);

    EXPECT_THROW(s.ApplyHelpWindowPlacement(
                     kScreen, [](const HelpWindowPlacement&) { throw Exception(u"window gone"); }),
                 Exception);
    EXPECT_FALSE(s.ApplyingHelpWindow());
    s.SaveHelpWindowPlacement({3, 4, 500, 400, HelpWindowNormal});
    EXPECT_EQ(s.GetHelpWindowPlacement(kScreen).left, 3);
    EXPECT_EQ(s.GetHelpWindowPlacement(kScreen).state, HelpWindowNormal);
}

// --- Language -------------------------------------------------------------------------------------------

struct LanguageCase {
    const char* name;
    std::u16string_view file;
    std::uint16_t uiLanguage;
    int expected;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.name;
}

class LanguageTest : public SettingsTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageTest, StoredOrFromUserInterfaceLanguage) {
    const SeamGuard uiLanguage = ReplaceUserDefaultUILanguage(GetParam().uiLanguage);
    const auto s = Open(GetParam().file);
    EXPECT_EQ(s->GetLanguage(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageTest,
    ::testing::Values(LanguageCase{"UkrainianBecomesRussian", u"", 1058, 1049},
                      LanguageCase{"FrenchCanadaIsNotMapped", u"", 3084, 3084},
                      LanguageCase{"PortugueseBrazil", u"", 1046, 2070},
                      LanguageCase{"ChineseMacao", u"", 5124, 2052},
                      LanguageCase{"EnglishUk", u"", 2057, 2057},
                      LanguageCase{"NegativeIsNotChosen", u"[MAIN]\r\nLanguage=-5\r\n", 1049, 1049},
                      LanguageCase{"ZeroIsTakenAsStored", u"[MAIN]\r\nLanguage=0\r\n", 1049, 0},
                      LanguageCase{"StoredWinsOverUi", u"[MAIN]\r\nLanguage=1041\r\n", 1049, 1041},
                      LanguageCase{"JunkIsNotChosen", u"[MAIN]\r\nLanguage=ru\r\n", 1036, 1036}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Storing ---------------------------------------------------------------------------------------------

TEST_F(SettingsTest, SaveOperationsWriteTheirKeysInOrder) {
    Settings s(file_);
    s.SetLanguage(1049);
    s.SaveMainPosition(10, 20);
    s.SetStayOnTop(false);
    s.SetClearClipboard(true);
    s.SaveSimpleCharClasses(true, false, true, false);
    s.SetSimpleLength(16);
    s.SaveSimpleExclude(true);
    s.SaveSimpleExcludedChars(u"ab\ncd");
    s.SaveCaseMode(Mixed);
    s.SaveUseSubstitution(true);
    s.SaveMultiSubstitution(true);
    s.SetPronounceableLength(MaxPasswordLength);
    s.SaveListMethod(1);
    s.SetListCount(0);
    EXPECT_THAT(
        s.GetStrings(),
        ElementsAre(u"[MAIN]", u"Language=1049", u"Left=10", u"Top=20", u"StayOnTop=0", u"ClearClipboard=1",
                    u"", u"[SIMPLE]", u"LowCase=1", u"UpCase=0", u"Digits=1", u"SpecSymbols=0", u"Lenght=16",
                    u"Exclude=1", u"ExclSymbols=ab\\ncd", u"", u"[PRONOUNCEABLE]", u"SymbCase=2",
                    u"UseSubst=1", u"MultiSubst=1", u"Lenght=" + ToU16(MaxPasswordLength), u"", u"[LIST]",
                    u"Profile=1", u"Count=0", u""));
    const SimpleCharClasses classes = s.GetSimpleCharClasses();
    EXPECT_TRUE(classes.lower);
    EXPECT_FALSE(classes.upper);
    EXPECT_TRUE(classes.digits);
    EXPECT_FALSE(classes.special);
}

// The PASSPHRASE section comes back exactly as the page left it, a space separator included (the reader
// trims blanks at the ends of a line).
TEST_F(SettingsTest, PassphraseOptionsComeBackAsStored) {
    for (const std::u16string separator : {u" ", u"", u"\U0001F511", u"="}) {
        {
            Settings s(file_);
            s.SetPassphraseWords(11);
            s.SavePassphraseSeparator(separator);
            s.SavePassphraseCase(PassphraseUpper);
            s.SavePassphraseDigit(true);
            s.SetClearClipboardAfterCopy(true);
            s.SetClearClipboardDelay(600);
        }
        const Settings again(file_);
        const PassphraseOptions options = again.GetPassphraseOptions();
        EXPECT_EQ(options.words, 11);
        EXPECT_EQ(options.separator, separator);
        EXPECT_EQ(options.wordCase, PassphraseUpper);
        EXPECT_TRUE(options.addDigit);
        EXPECT_TRUE(again.GetClearClipboardAfterCopy());
        EXPECT_EQ(again.GetClearClipboardDelay(), 600);
    }
}

TEST_F(SettingsTest, FileIsWrittenOnlyByTheDestructor) {
    const std::u16string before = u"[SIMPLE]\r\nLenght=12\r\n";
    {
        auto s = Open(before);
        s->SetSimpleLength(20);
        s->SaveSimpleExcludedChars(u"x\ty\r\nz");
        EXPECT_EQ(test::ReadBytes(file_), test::Utf16Le(before));
    }
    Settings again(file_);
    EXPECT_EQ(again.GetSimpleLength(), 20);
    EXPECT_EQ(again.GetSimpleExcludedChars(), u"x\ty\r\nz");
    EXPECT_THAT(test::Listing(dir_.Path()), ElementsAre("Keywright.ini"));
}

struct NumericCase {
    const char* name;
    std::u16string simple, pronounceable, count;
    int expectSimple, expectPronounceable, expectCount;
};

void PrintTo(const NumericCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveNumericFieldsTest : public SettingsTest, public ::testing::WithParamInterface<NumericCase> {};

TEST_P(SaveNumericFieldsTest, StoresOnlyValidValues) {
    const auto s = Open(u"[SIMPLE]\r\nLenght=12\r\n[PRONOUNCEABLE]\r\nLenght=14\r\n[LIST]\r\nCount=30\r\n");
    const NumericCase& c = GetParam();
    s->SaveNumericFields(c.simple, c.pronounceable, c.count);
    EXPECT_EQ(s->GetSimpleLength(), c.expectSimple);
    EXPECT_EQ(s->GetPronounceableLength(), c.expectPronounceable);
    EXPECT_EQ(s->GetListCount(), c.expectCount);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveNumericFieldsTest,
    ::testing::Values(NumericCase{"Valid", u"0012", ToU16(MaxPasswordLength), u"0", 12, MaxPasswordLength, 0},
                      NumericCase{"ZeroAndNegative", u"0", u"-1", u"-1", 12, 14, 30},
                      NumericCase{"TooLarge", ToU16(MaxPasswordLength + 1), u"99999999999",
                                  ToU16(MaxPasswordCount + 1LL), 12, 14, 30},
                      NumericCase{"NotNumbers", u"abc", u"", u"1e3", 12, 14, 30},
                      NumericCase{"Spaces", u" 8", u"8 ", u"4 0", 12, 14, 30},
                      NumericCase{"MaxCount", u"1", u"+7", ToU16(MaxPasswordCount), 1, 7, MaxPasswordCount}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SettingsTest, SaveNumericFieldsTakesTheWordsAndTheDelay) {
    const auto s = Open(u"[PASSPHRASE]\r\nWords=7\r\n[MAIN]\r\nClearClipboardDelay=30\r\n");
    s->SaveNumericFields(u"", u"", u"", u"21", u"4");
    EXPECT_EQ(s->GetPassphraseOptions().words, 7);
    EXPECT_EQ(s->GetClearClipboardDelay(), 30);
    s->SaveNumericFields(u"", u"", u"", u"1", u"600");
    EXPECT_EQ(s->GetPassphraseOptions().words, 1);
    EXPECT_EQ(s->GetClearClipboardDelay(), 600);
}

TEST_F(SettingsTest, InternalChecksOfTheSetters) {
    Settings s(file_);
    const PatternProfile profile;
    const struct {
        std::function<void()> call;
        int line;
    } cases[] = {
        {[&] { s.SetSimpleLength(0); }, 229},        {[&] { s.SetSimpleLength(MaxPasswordLength + 1); }, 229},
        {[&] { s.SetPronounceableLength(0); }, 236}, {[&] { s.SetPronounceableLength(-3); }, 236},
        {[&] { s.SetListCount(-1); }, 584},          {[&] { s.WriteProfile(nullptr, 1); }, 670},
        {[&] { s.WriteProfile(&profile, 0); }, 671},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(test::RaisesError(c.call, test::AssertMessage("Settings", c.line))) << c.line;
    }
    EXPECT_THAT(s.GetStrings(), ::testing::IsEmpty());
}

TEST(SettingsPaths, IniFileBesideTheExecutable) {
    EXPECT_EQ(Settings::IniPathFor("/opt/kw/Keywright.exe"), std::filesystem::path("/opt/kw/Keywright.ini"));
    EXPECT_EQ(Settings::IniPathFor("/opt/kw/keywright"), std::filesystem::path("/opt/kw/keywright.ini"));
}

// --- The file cannot be written at exit ---------------------------------------------------------------

TEST_F(SettingsTest, UnwritableTargetsAreIgnoredByTheDestructor) {
    const auto plain = dir_ / "plain";
    test::WriteBytes(plain, "keep");
    std::filesystem::create_directory(dir_ / "folder.ini");
    test::WriteBytes(dir_ / "folder.ini" / "inside", "x");
    for (const auto& target : {plain / "Keywright.ini", dir_ / "folder.ini"}) {
        EXPECT_NO_THROW({
            Settings s(target);
            s.SetSimpleLength(30);
        });
    }
    EXPECT_EQ(test::ReadBytes(plain), "keep");
    EXPECT_EQ(test::ReadBytes(dir_ / "folder.ini" / "inside"), "x");
    EXPECT_THAT(test::Listing(dir_.Path()), ElementsAre("folder.ini", "plain"));
}

#ifdef KW_HAVE_FILE_SIZE_LIMIT
TEST_F(SettingsTest, FailedWriteAtExitKeepsThePreviousFileByteForByte) {
    const std::u16string previous = u"[SIMPLE]\r\nLenght=12\r\n; hand-written comment\r\n";
    WriteIni(file_, previous);
    {
        auto s = std::make_unique<Settings>(file_);
        s->SetSimpleLength(99);
        for (int i = 0; i < 3000; ++i) s->WriteString(u"PATTERN1", u"Pad" + ToU16(i), u"0123456789");
        test::FileSizeLimit diskFull(8192);
        EXPECT_NO_THROW(s.reset());
    }
    EXPECT_EQ(test::ReadBytes(file_), test::Utf16Le(previous));
    EXPECT_THAT(test::Listing(dir_.Path()), ElementsAre("Keywright.ini"));
    Settings next(file_);
    EXPECT_EQ(next.GetSimpleLength(), 12);
}
#endif

// --- The file cannot be read ------------------------------------------------------------------------------

IoValue<std::string> DeniedReader(const std::filesystem::path&) {
    return IoResult::Failure("Permission denied");
}

// A settings file that is there but cannot be read gives the defaults, says so, and is never replaced. As
// root a file without read permission is still readable, so a real I/O error (a link to /proc/self/mem,
// whose first page is not mapped) and an injected reader stand in for it.
TEST_F(SettingsTest, UnreadableFileGivesDefaultsAndIsNeverReplaced) {
    const std::string content = test::Utf16Le(u"[SIMPLE]\r\nLenght=12\r\n");
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        FileReader reader;
    };
    std::vector<Case> cases = {
        {"no read permission", [&](const std::filesystem::path& f) { test::WriteBytes(f, content); },
         &DeniedReader},
        {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }, nullptr},
    };
#ifdef __linux__
    cases.push_back(
        {"I/O error",
         [](const std::filesystem::path& f) { std::filesystem::create_symlink("/proc/self/mem", f); },
         nullptr});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file_);
        c.make(file_);
        {
            std::unique_ptr<Settings> s;
            {
                const SeamGuard reader = ReplaceFileReader(c.reader);
                ASSERT_NO_THROW(s = std::make_unique<Settings>(file_));
            }
            EXPECT_TRUE(s->CannotSave());
            EXPECT_FALSE(s->LoadResult().message().empty());
            EXPECT_EQ(s->GetSimpleLength(), 8);
            s->SetSimpleLength(30);
            EXPECT_THROW(s->UpdateFile(), Exception);
        }
        EXPECT_THAT(test::Listing(dir_.Path()), ElementsAre("Keywright.ini"));
    }
    test::WriteBytes(dir_ / "other", content);
    {
        const SeamGuard reader = ReplaceFileReader(&DeniedReader);
        Settings s(dir_ / "other");
    }
    EXPECT_EQ(test::ReadBytes(dir_ / "other"), content);
    EXPECT_FALSE(Settings(dir_ / "missing.ini").CannotSave());
}

// Only on POSIX: a Windows folder's read-only attribute does not refuse new files, and a 250-character
// name is past the Windows path limit for the file itself too.
#if KW_TEST_POSIX
// A program folder that refuses new files while the settings file itself is writable: the file is
// rewritten in place. Root may create files in any folder, so a name too long for the temporary file's
// suffix makes the folder refuse it; without root a read-only folder is tried as well.
TEST_F(SettingsTest, FolderRefusingTheTemporaryFileGetsTheFileWrittenInPlace) {
    std::vector<std::filesystem::path> targets{dir_ / (std::string(250, 'k') + ".ini")};
    const bool root = ::geteuid() == 0;
    if (!root) targets.push_back(dir_ / "ro" / "Keywright.ini");
    for (const auto& target : targets) {
        SCOPED_TRACE(target.filename().string().substr(0, 20));
        std::filesystem::create_directories(target.parent_path());
        test::WriteBytes(target,
                         test::Utf16Le(u"[SIMPLE]\r\nLenght=12\r\n; a long comment that makes the old "
                                       u"file longer than the new one ...........................\r\n"));
        const auto folder = target.parent_path();
        const auto before = test::Listing(folder);
        if (!root)
            std::filesystem::permissions(folder, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
        {
            Settings s(target);
            EXPECT_EQ(s.GetSimpleLength(), 12);
            s.SetSimpleLength(30);
        }
        if (!root)
            std::filesystem::permissions(folder, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        EXPECT_EQ(test::Listing(folder), before);
        Settings again(target);
        EXPECT_EQ(again.GetSimpleLength(), 30);
        EXPECT_TRUE(again.Reversible());
        // The old, longer content left no tail behind.
        for (const auto& line : SplitUtf16LeLines(test::ReadBytes(target)))
            EXPECT_EQ(line.find(u"..."), std::u16string::npos) << ToUtf8(line);
    }
}
#endif

// Files saved by a text editor in another encoding are read, not replaced by defaults.
TEST_F(SettingsTest, Utf8AndBigEndianFilesAreRead) {
    for (const std::string& bytes : {std::string("[SIMPLE]\r\nLenght=12\r\n[LIST]\r\nCount=3\r\n"),
                                     std::string("\xEF\xBB\xBF[SIMPLE]\nLenght=12\n[LIST]\nCount=3\n"),
                                     test::Utf16Be(u"[SIMPLE]\nLenght=12\n[LIST]\nCount=3")}) {
        test::WriteBytes(file_, bytes);
        {
            Settings s(file_);
            EXPECT_EQ(s.GetSimpleLength(), 12);
            EXPECT_EQ(s.GetListCount(), 3);
        }
        // Written back as UTF-16LE with its mark, the values kept.
        EXPECT_TRUE(test::ReadBytes(file_).starts_with("\xFF\xFE"));
        EXPECT_EQ(Settings(file_).GetSimpleLength(), 12);
    }
}

// --- Bad files -------------------------------------------------------------------------------------------

std::string PseudoRandomBytes(std::size_t n, std::uint32_t seed) {
    std::string bytes(n, '\0');
    for (char& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<char>(seed >> 24);
    }
    return bytes;
}

std::string LongLineFile() {
    std::u16string text = u"[SIMPLE]\r\nLenght=";
    text.append(1 << 20, u'9');
    text += u"\r\n[LIST]\r\nCount=";
    text.append(1 << 20, u'-');
    text += u"\r\n[";
    text.append(1 << 20, u'M');
    return test::Utf16Le(text);
}

std::string ManyMegabytes() {
    // Junk lines, repeated sections and keys, CR and LF floods: about 5 MB.
    std::u16string text;
    for (int i = 0; i < 80000; ++i) {
        text += u"[S";
        text += ToU16(i % 5000);
        text += u"]\n\r\rk=";
        text += ToU16(i);
        text += u"\r\n=\r\n[\r\n";
    }
    std::string bytes = test::Utf16Le(text);
    bytes += PseudoRandomBytes(1'000'000, 7);
    return bytes;
}

struct BadFileCase {
    const char* name;
    std::function<std::string()> bytes;
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class BadSettingsFileTest : public SettingsTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadSettingsFileTest, LoadsAsDefaults) {
    test::WriteBytes(file_, GetParam().bytes());
    Settings s(file_);
    EXPECT_EQ(s.GetSimpleLength(), 8);
    EXPECT_EQ(s.GetPronounceableLength(), 8);
    EXPECT_EQ(s.GetListCount(), 25);
    EXPECT_EQ(s.GetListMethod(), 0);
    EXPECT_EQ(s.GetCaseMode(), 0);
    EXPECT_TRUE(s.GetStayOnTop());
    EXPECT_EQ(s.GetSimpleExcludedChars(), Settings::DefaultExcludedChars());
    const WindowPosition p = s.GetMainPosition(kScreen, kMainWindow);
    EXPECT_EQ(p.left, 760);
    EXPECT_EQ(p.top, 390);
    EXPECT_EQ(s.GetHelpWindowPlacement(kScreen).state, HelpWindowNormal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettingsFileTest,
    ::testing::Values(
        BadFileCase{"BinaryJunk", [] { return PseudoRandomBytes(65536, 1); }},
        BadFileCase{"OddLength", [] { return test::Utf16Le(u"[SIMPLE]\r\nLenght=") + "\x31"; }},
        BadFileCase{"Utf8WithNul", [] { return std::string("[SIMPLE]\r\nLenght=12\0\r\n", 20); }},
        BadFileCase{"BigEndian",
                    [] {
                        static constexpr char bytes[] = "\xFE\xFF\0[\0S\0I\0M\0P\0L\0E\0]\0\r\0\n\0L";
                        return std::string(bytes, sizeof bytes - 1);
                    }},
        BadFileCase{"LoneSurrogates",
                    [] {
                        return test::Utf16Le(
                            u"[SIMPLE\xD800]\r\nLenght=1\xDC00\r\n\xDBFF[LIST]\r\nCount=\xD800");
                    }},
        BadFileCase{"NulCharacters",
                    [] {
                        return test::Utf16Le(
                            std::u16string(u"[SIMPLE]\r\nLenght=1\0"
                                           "2",
                                           20));
                    }},
        BadFileCase{"VeryLongLines", LongLineFile}, BadFileCase{"ManyMegabytes", ManyMegabytes}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kw
