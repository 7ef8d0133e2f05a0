/*
 * Exercises the pattern profile rules against a real settings file in a temporary folder, with a
 * recording page in place of the window. The fixture writes UTF-16 text to disk, builds Settings
 * from it, runs the load and clears the page's record, so a later check sees what the test's own
 * calls caused. Results are read back from the box's rows, the PATTERN sections of the document
 * and the order of page calls. Tests about a restart destroy Settings or kill the process first,
 * then load the same file into fresh objects. The last group drives ProfileBox alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <functional>

#if KW_TEST_POSIX
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "TestFiles.h"
#include "settings/PatternProfileRules.h"
#include "settings/Settings.h"
#include "support/MessageText.h"
#include "support/StringHelpers.h"

namespace kw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The Pattern page as the profile rules see it: answers questions from a script, records everything.
class FakePage : public PatternPageView {
public:
    void ShowWarning(const std::u16string& text) override { log.push_back(u"warning: " + text); }
    // Logs the question before answering, so a cancelled action still leaves its text in the log.
    // Each scripted answer is used up by one question; when the script runs out, the reply is OK
    // again.
    bool AskConfirmation(const std::u16string& text) override {
        log.push_back(u"question: " + text);
        const bool ok = answers.empty() || answers.front();
        if (!answers.empty()) answers.pop_front();
        return ok;
    }
    void FocusProfileBox() override { log.push_back(u"focus"); }
    // Flattens the box into one string at the moment of the call, e.g. "rows: [<...>] [Bank]
    // selected 0". A later change to the box can't alter what was recorded, and a second
    // notification shows up as a second entry.
    void ProfileRowsChanged(const ProfileBox& box) override {
        std::u16string rows = u"rows:";
        for (int row = 0; row < box.Count(); ++row) rows += u" [" + box.Text(row) + u"]";
        rows += u" selected " + ToU16(box.ItemIndex());
        log.push_back(rows);
    }
    void LoadProfile(const PatternProfile& profile) override {
        log.push_back(u"load: " + profile.name);
        // Kept as a copy: the box owns its profiles and may drop this one before the test looks at
        // it.
        loaded.push_back(profile);
    }

    std::deque<bool> answers;  // OK unless told otherwise
    std::vector<std::u16string> log;
    std::vector<PatternProfile> loaded;
};

std::vector<std::u16string> Rows(const ProfileBox& box) {
    std::vector<std::u16string> rows;
    for (int row = 0; row < box.Count(); ++row) rows.push_back(box.Text(row));
    return rows;
}

// The profile sections of the document, in document order, as "[section] name".
std::vector<std::u16string> StoredProfiles(const Settings& s) {
    std::vector<std::u16string> sections;
    s.ReadSections(u"PATTERN", sections);
    for (auto& name : sections) name = u"[" + name + u"] " + s.ReadString(name, u"Name", u"?");
    return sections;
}

// Name and pattern go into the text unescaped, so a caller wanting an escape in the file writes
// the backslash itself. Shuffle=0 and Exclude=1 are the opposite of the defaults for missing keys,
// so a flag that was really read can be told from one that was filled in.
std::u16string Profile(std::u16string_view number, std::u16string_view name,
                       std::u16string_view pattern = u"") {
    return u"[PATTERN" + std::u16string(number) + u"]\r\nName=" + std::u16string(name) + u"\r\nPattern=" +
           std::u16string(pattern) + u"\r\nShuffle=0\r\nExclude=1\r\nExclSymbols=xyz\r\n";
}

class ProfilesTest : public ::testing::Test {
protected:
    // Loads the profiles of a settings file as the main window's first show does.
    void Load(std::u16string_view text) {
        // The file has to be written before Settings is built from it. The log is cleared last,
        // because LoadProfiles itself reports rows and a loaded profile, which would otherwise
        // lead every expected list.
        test::WriteBytes(file_, test::Utf16Le(text));
        settings_ = std::make_unique<Settings>(file_);
        Rules().LoadProfiles();
        page_.log.clear();
        page_.loaded.clear();
    }

    // The rules over the current settings, box and page, as the window makes them per click.
    PatternProfileRules Rules() { return PatternProfileRules(*settings_, box_, page_); }

    // Declaration order matters: file_ is built from dir_, and members are destroyed in reverse,
    // so the Settings destructor can still write its file while the folder object exists.
    test::TempFolder dir_;
    std::filesystem::path file_ = dir_ / "Keywright.ini";
    std::unique_ptr<Settings> settings_;
    ProfileBox box_;
    FakePage page_;
};

// Zeta, alpha, Zeta becomes alpha, Zeta. Sorting ignores case first, since by code unit 'Z' (0x5A)
// would come before 'a' (0x61). The sections are rewritten to match the rows, so the kept Zeta
// moves from number 1 to 2 and PATTERN3 disappears.
TEST_F(ProfilesTest, LoadDropsRepeatedNamesSortsAndRenumbers) {
    test::WriteBytes(file_, test::Utf16Le(Profile(u"1", u"Zeta", u"Z") + Profile(u"2", u"alpha", u"a") +
                                          Profile(u"3", u"Zeta", u"other")));
    Settings s(file_);
    PatternProfileRules(s, box_, page_).LoadProfiles();
    EXPECT_THAT(Rows(box_), ElementsAre(u"<...>", u"alpha", u"Zeta"));
    EXPECT_EQ(box_.Profile(2)->pattern, u"Z");  // the first Zeta is the one kept
    EXPECT_THAT(StoredProfiles(s), ElementsAre(u"[PATTERN1] alpha", u"[PATTERN2] Zeta"));
    EXPECT_EQ(s.ReadString(u"PATTERN2", u"Pattern", u""), u"Z");
    // Row 0 is selected and loaded into the page.
    EXPECT_THAT(page_.log, ElementsAre(u"rows: [<...>] [alpha] [Zeta] selected 0", u"load: <...>"));
    // Compares pointers: Settings refers to the very object in row 0, not to an equal copy.
    EXPECT_EQ(s.DefaultProfile(), box_.Profile(0));
}

TEST_F(ProfilesTest, BuiltInDefaultProfileIsFirstAndNeverStored) {
    Load(u"");
    ASSERT_EQ(box_.Count(), 1);
    const PatternProfile* builtIn = box_.Profile(0);
    EXPECT_EQ(builtIn->name, u"<...>");
    EXPECT_EQ(builtIn->pattern, u"");
    EXPECT_TRUE(builtIn->shuffle);
    EXPECT_FALSE(builtIn->exclude);
    EXPECT_EQ(builtIn->exclSymbols, u"!i0Oo1l|.,'`");
    EXPECT_THAT(StoredProfiles(*settings_), IsEmpty());
}

// In these literals "\\n" and "\\t" put a backslash and a letter into the file; reading turns them
// into a real line break and a tab, in names as well as in patterns.
TEST_F(ProfilesTest, MissingKeysTakeTheirDefaultsAndValuesAreUnescaped) {
    Load(u"[PATTERN1]\r\nName=Bare\r\n[PATTERN2]\r\nName=Two\\nlines\r\nPattern=a\\tb\r\nShuffle=0\r\n");
    ASSERT_THAT(Rows(box_), ElementsAre(u"<...>", u"Bare", u"Two\nlines"));
    const PatternProfile* bare = box_.Profile(1);
    EXPECT_EQ(bare->pattern, u"");
    EXPECT_TRUE(bare->shuffle);
    EXPECT_FALSE(bare->exclude);
    EXPECT_EQ(bare->exclSymbols, Settings::DefaultExcludedChars());
    EXPECT_EQ(box_.Profile(2)->pattern, u"a\tb");
    EXPECT_FALSE(box_.Profile(2)->shuffle);
}

TEST_F(ProfilesTest, BlankNamesAreDroppedAndLoadingStopsAtTheFirstGap) {
    // Sections 1 to 3 count as blank: spaces, no Name key, and an escaped tab that is blank only
    // after unescaping. They exist, so the scan goes on to 4, and ends at the absent 5. Kept is
    // then stored anew as PATTERN1, which puts it behind PATTERN6 in the document.
    Load(Profile(u"1", u"   ") + u"[PATTERN2]\r\nPattern=no name\r\n" + Profile(u"3", u"\\t") +
         Profile(u"4", u"Kept") + Profile(u"6", u"After gap"));
    EXPECT_THAT(Rows(box_), ElementsAre(u"<...>", u"Kept"));
    // PATTERN6 is neither loaded nor erased.
    EXPECT_THAT(StoredProfiles(*settings_), ElementsAre(u"[PATTERN6] After gap", u"[PATTERN1] Kept"));
    // It is overwritten once the profile count reaches its number.
    for (const char16_t* name : {u"b", u"c", u"d", u"e", u"f"}) Rules().SaveProfile(name, {});
    EXPECT_THAT(StoredProfiles(*settings_),
                ElementsAre(u"[PATTERN1] b", u"[PATTERN2] c", u"[PATTERN3] d", u"[PATTERN4] e",
                            u"[PATTERN5] f", u"[PATTERN6] Kept"));
}

TEST_F(ProfilesTest, ReadProfileReportsSectionAndProfileSeparately) {
    test::WriteBytes(file_, test::Utf16Le(Profile(u"1", u"A") + Profile(u"2", u" ") + Profile(u"3", u"A")));
    Settings s(file_);
    std::unique_ptr<PatternProfile> profile;
    // The index counts from 0, so 0 reads PATTERN1. The return value says whether the section
    // exists, which is what ends a scan; the pointer says whether it held a usable profile. A
    // skipped section also clears the pointer left by the call before.
    EXPECT_TRUE(s.ReadProfile(0, profile));
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->exclSymbols, u"xyz");
    EXPECT_TRUE(profile->exclude);
    EXPECT_TRUE(s.ReadProfile(1, profile));
    EXPECT_FALSE(profile);
    EXPECT_TRUE(s.ReadProfile(2, profile));  // "A" was met already
    EXPECT_FALSE(profile);
    EXPECT_FALSE(s.ReadProfile(3, profile));
}

// --- Saving ---------------------------------------------------------------------------------------------

TEST_F(ProfilesTest, RejectedNamesShowTheirWarnings) {
    Load(Profile(u"1", u"Bank"));
    // A copy of the whole document, so the comparison below catches a change to any line and not
    // just to the profile sections.
    const auto before = settings_->GetStrings();
    Rules().SaveProfile(u"   ", {u"d", true, false, u""});
    Rules().SaveProfile(u"<...>", {u"d", true, false, u""});
    // Refusing a delete gives the warning alone, while a refused save also moves the focus to the
    // profile box.
    Rules().DeleteProfile(u"<...>");
    EXPECT_THAT(page_.log, ElementsAre(u"warning: Pattern profile name can't be empty.", u"focus",
                                       u"warning: Can't modify the built-in default profile.\n"
                                       u"Please rename it before saving.",
                                       u"focus", u"warning: Can't delete the built-in default profile."));
    EXPECT_EQ(settings_->GetStrings(), before);
    EXPECT_THAT(Rows(box_), ElementsAre(u"<...>", u"Bank"));
}

TEST_F(ProfilesTest, NamesCompareExactlyAndSortNextToEachOther) {
    Load(Profile(u"1", u"alpha") + Profile(u"2", u"work") + Profile(u"3", u"zulu"));
    // "Work" and "work" are different profiles, so no overwrite question appears. Case only breaks
    // the tie between them, capital first, and work and zulu move up to numbers 3 and 4. After
    // adding a profile no row is selected, hence -1.
    Rules().SaveProfile(u"Work", {u"A[2]d[6]", true, true, u"!i0"});
    EXPECT_THAT(Rows(box_), ElementsAre(u"<...>", u"alpha", u"Work", u"work", u"zulu"));
    EXPECT_THAT(page_.log, ElementsAre(u"rows: [<...>] [alpha] [Work] [work] [zulu] selected -1"));
    EXPECT_THAT(StoredProfiles(*settings_),
                ElementsAre(u"[PATTERN1] alpha", u"[PATTERN2] Work", u"[PATTERN3] work", u"[PATTERN4] zulu"));
    EXPECT_THAT(settings_->GetStrings(),
                ::testing::IsSupersetOf({u"[PATTERN2]", u"Name=Work", u"Pattern=A[2]d[6]", u"Shuffle=1",
                                         u"Exclude=1", u"ExclSymbols=!i0"}));
}

TEST_F(ProfilesTest, NewProfileNeverSortsBeforeTheBuiltInOne) {
    Load(Profile(u"1", u"Bank"));
    // By plain sorting both names would land above "<...>": '!' (0x21) is below '<' (0x3C), and
    // "<.." is a prefix of "<...>". Row 0 must stay the built-in profile, so the search for a
    // place starts at row 1.
    Rules().SaveProfile(u"!first", {});
    Rules().SaveProfile(u"<..", {});
    EXPECT_THAT(Rows(box_), ElementsAre(u"<...>", u"!first", u"<..", u"Bank"));
    EXPECT_EQ(box_.Profile(0), settings_->DefaultProfile());
    EXPECT_THAT(StoredProfiles(*settings_),
                ElementsAre(u"[PATTERN1] !first", u"[PATTERN2] <..", u"[PATTERN3] Bank"));
}

TEST_F(ProfilesTest, OverwriteKeepsNameAndRowAndRewritesOnlyItsSection) {
    Load(Profile(u"1", u"alpha", u"a") + Profile(u"2", u"Bank", u"b") + Profile(u"3", u"zulu", u"z"));
    // Held across the save to show that the profile is updated in place. A replaced object would
    // leave this pointer dangling. As the row text doesn't change either, the page gets no rows
    // notification.
    PatternProfile* bank = box_.Profile(2);
    Rules().SaveProfile(u"Bank", {u"A[2]d[6]", true, true, u"!i0Oo1l|.,'`"});
    EXPECT_THAT(page_.log, ElementsAre(u"question: Overwrite existing profile 'Bank'?"));
    EXPECT_EQ(box_.Profile(2), bank);
    EXPECT_EQ(bank->name, u"Bank");
    EXPECT_EQ(bank->pattern, u"A[2]d[6]");
    EXPECT_TRUE(bank->shuffle);
    // Only PATTERN2 was erased and written anew, so it now comes last.
    EXPECT_THAT(StoredProfiles(*settings_),
                ElementsAre(u"[PATTERN1] alpha", u"[PATTERN3] zulu", u"[PATTERN2] Bank"));
    EXPECT_THAT(settings_->GetStrings(),
                ::testing::IsSupersetOf({u"Pattern=A[2]d[6]", u"ExclSymbols=!i0Oo1l|.,'`", u"Pattern=a"}));
}

TEST_F(ProfilesTest, OverwriteCancelledChangesNothing) {
    Load(Profile(u"1", u"Bank", u"b"));
    const auto before = settings_->GetStrings();
    page_.answers = {false};
    Rules().SaveProfile(u"Bank", {u"new", true, true, u""});
    // Cancelling an overwrite returns the focus to the profile box, so another name can be typed.
    EXPECT_THAT(page_.log, ElementsAre(u"question: Overwrite existing profile 'Bank'?", u"focus"));
    EXPECT_EQ(box_.Profile(1)->pattern, u"b");
    EXPECT_EQ(settings_->GetStrings(), before);
}

TEST_F(ProfilesTest, MessagesComeFromTheCurrentLanguage) {
    {
        // Every text becomes its own id plus a placeholder. The question shows id 215 with the
        // name filled in: "#215 %s" gives "#215 Bank". The warning takes no argument, so its "%s"
        // must come through untouched.
        const SeamGuard texts = ReplaceTextLookup([](int id) { return u"#" + ToU16(id) + u" %s"; });
        Load(Profile(u"1", u"Bank"));
        Rules().SaveProfile(u"Bank", {});
        Rules().DeleteProfile(u"<...>");
    }
    EXPECT_THAT(page_.log, ElementsAre(u"question: #215 Bank", u"warning: #214 %s"));
}

// A name is saved trimmed: "Work " finds Work and asks before overwriting it, instead of making a second
// profile that the next start would drop together with its pattern.
TEST_F(ProfilesTest, NameIsTrimmedWhenSavedSoItsTwinIsFound) {
    Load(Profile(u"1", u"Work", u"old"));
    Rules().SaveProfile(u"Work ", {u"new", true, false, u""});
    EXPECT_THAT(page_.log, ElementsAre(u"question: Overwrite existing profile 'Work'?"));
    EXPECT_THAT(Rows(box_), ElementsAre(u"<...>", u"Work"));
    EXPECT_EQ(box_.Profile(1)->pattern, u"new");
    page_.log.clear();
    // The name loses its outer blanks, tab included, but the pattern is passed with its own so
    // that the reload below can prove they survive the file.
    Rules().SaveProfile(u"  Bank\t", {u"  d  ", false, false, u""});
    // Trimming comes before the check for the built-in name; otherwise blanks around "<...>" would
    // get past it, both here and in the delete.
    Rules().SaveProfile(u" <...> ", {});
    Rules().DeleteProfile(u" <...>");
    EXPECT_THAT(page_.log, ElementsAre(u"rows: [<...>] [Bank] [Work] selected -1",
                                       u"warning: Can't modify the built-in default profile.\n"
                                       u"Please rename it before saving.",
                                       u"focus", u"warning: Can't delete the built-in default profile."));
    settings_.reset();  // writes the file

    ProfileBox next;
    FakePage page;
    Settings again(file_);
    PatternProfileRules(again, next, page).LoadProfiles();
    EXPECT_THAT(Rows(next), ElementsAre(u"<...>", u"Bank", u"Work"));
    EXPECT_EQ(next.Profile(1)->pattern, u"  d  ");  // a pattern keeps its blanks
    EXPECT_EQ(next.Profile(2)->pattern, u"new");
    PatternProfileRules(again, next, page).DeleteProfile(u"Bank ");
    EXPECT_THAT(Rows(next), ElementsAre(u"<...>", u"Work"));
}

// --- Deleting -------------------------------------------------------------------------------------------

TEST_F(ProfilesTest, DeleteRenumbersAndShowsTheBuiltInProfile) {
    Load(Profile(u"1", u"alpha") + Profile(u"2", u"Bank") + Profile(u"3", u"zulu"));
    Rules().DeleteProfile(u"Bank");
    EXPECT_THAT(Rows(box_), ElementsAre(u"<...>", u"alpha", u"zulu"));
    EXPECT_THAT(StoredProfiles(*settings_), ElementsAre(u"[PATTERN1] alpha", u"[PATTERN2] zulu"));
    EXPECT_THAT(page_.log, ElementsAre(u"question: Delete profile 'Bank'?",
                                       u"rows: [<...>] [alpha] [zulu] selected 0", u"load: <...>"));
    ASSERT_EQ(page_.loaded.size(), 1u);
    EXPECT_EQ(page_.loaded[0].pattern, u"");
    EXPECT_TRUE(page_.loaded[0].shuffle);
    EXPECT_FALSE(page_.loaded[0].exclude);
    EXPECT_EQ(page_.loaded[0].exclSymbols, Settings::DefaultExcludedChars());
}

TEST_F(ProfilesTest, DeletingTheLastProfileLeavesOnlyTheBuiltInOne) {
    Load(Profile(u"1", u"Bank"));
    Rules().DeleteProfile(u"Bank");
    EXPECT_THAT(Rows(box_), ElementsAre(u"<...>"));
    EXPECT_THAT(StoredProfiles(*settings_), IsEmpty());
}

TEST_F(ProfilesTest, DeleteOfUnknownNameOrCancelledChangesNothing) {
    Load(Profile(u"1", u"Bank"));
    const auto before = settings_->GetStrings();
    // The name differs from Bank by case, so it matches no row and the delete ends without even
    // asking.
    Rules().DeleteProfile(u"bank");
    Rules().DeleteProfile(u"");
    EXPECT_THAT(page_.log, IsEmpty());
    page_.answers = {false};
    Rules().DeleteProfile(u"Bank");
    EXPECT_THAT(page_.log, ElementsAre(u"question: Delete profile 'Bank'?"));
    EXPECT_THAT(Rows(box_), ElementsAre(u"<...>", u"Bank"));
    EXPECT_EQ(settings_->GetStrings(), before);
}

// A backslash followed by a letter and a real control character must stay distinct once saved, so
// the new profile mixes both: "A\\nd\\t" holds literal backslashes, "x\ny\\r " a real line break,
// a literal backslash and a trailing space. Saving it must not change the meaning of the old
// profile in the same file, whose escapes still read as a line break and a tab.
TEST_F(ProfilesTest, SavedProfilesSurviveARestartExactly) {
    // An old file (no format marker): its profile reads as it always did.
    Load(u"[PATTERN1]\r\nName=Old\r\nPattern=a\\nb\r\nExclSymbols=\\t\r\n");
    Rules().SaveProfile(u"Lines", {u"A\\nd\\t", true, true, u"x\ny\\r "});
    settings_.reset();
    ProfileBox next;
    FakePage page;
    Settings again(file_);
    PatternProfileRules(again, next, page).LoadProfiles();
    ASSERT_THAT(Rows(next), ElementsAre(u"<...>", u"Lines", u"Old"));
    EXPECT_EQ(next.Profile(1)->pattern, u"A\\nd\\t");
    EXPECT_EQ(next.Profile(1)->exclSymbols, u"x\ny\\r ");
    EXPECT_EQ(next.Profile(2)->pattern, u"a\nb");  // what the old reading gave
    EXPECT_EQ(next.Profile(2)->exclSymbols, u"\t");
}

// --- On disk at once ---------------------------------------------------------------------------------

// POSIX only: the child that dies is made with fork, which Windows does not have.
#if KW_TEST_POSIX
// An explicit save or delete survives the process being killed right after it (power cut, crash, kill -9):
// the change is in the file before the destructor could write it.
TEST_F(ProfilesTest, SaveAndDeleteReachTheFileBeforeTheProcessDies) {
    struct Case {
        const char* what;
        std::function<void(PatternProfileRules&)> act;
        std::vector<std::u16string> rowsAfterRestart;
    };
    const Case cases[] = {
        {"save new",
         [](PatternProfileRules& r) {
             r.SaveProfile(u"fromA", {u"d[4]", true, false, u""});
         },
         {u"<...>", u"Bank", u"fromA"}},
        {"overwrite",
         [](PatternProfileRules& r) {
             r.SaveProfile(u"Bank", {u"A[9]", true, false, u""});
         },
         {u"<...>", u"Bank"}},
        {"delete", [](PatternProfileRules& r) { r.DeleteProfile(u"Bank"); }, {u"<...>"}},
    };
    for (const Case& c : cases) {
        test::WriteBytes(file_, test::Utf16Le(Profile(u"1", u"Bank", u"b")));
        // Each case gets its own child, which builds its objects from the file just written. The
        // parent only waits, then reads what the child left on disk.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must never return into the test loop. If the kill should fail, _exit ends it
        // with a normal status, and the parent's signal check then reports the case.
        if (child == 0) {
            Settings s(file_);
            ProfileBox box;
            FakePage page;
            PatternProfileRules rules(s, box, page);
            rules.LoadProfiles();
            c.act(rules);
            ::kill(::getpid(), SIGKILL);  // no destructor, no exit handler
            ::_exit(3);
        }
        int status = 0;
        // Waiting first guarantees that the child has finished with the file. Requiring SIGKILL
        // proves that it got as far as its own kill, rather than stopping earlier for another
        // reason.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.what;

        Settings again(file_);
        ProfileBox box;
        FakePage page;
        PatternProfileRules(again, box, page).LoadProfiles();
        EXPECT_EQ(Rows(box), c.rowsAfterRestart) << c.what;
        // An overwrite leaves the same rows as no save at all, so only the pattern, changed from
        // "b" to "A[9]", shows that the write arrived.
        if (std::string(c.what) == "overwrite") {
            EXPECT_EQ(box.Profile(1)->pattern, u"A[9]");
        }
    }
}
#endif

// --- The selected profile ---------------------------------------------------------------------------------

TEST_F(ProfilesTest, SelectedProfileComesBackAtTheNextStart) {
    const std::u16string profiles = Profile(u"1", u"alpha", u"a") + Profile(u"2", u"Bank", u"b");
    struct Case {
        std::u16string main;  // the [MAIN] section, if any
        std::u16string loaded;
        int selected;
    };
    const Case cases[] = {
        {u"", u"<...>", 0},  // a file of an earlier version
        {u"[MAIN]\r\nPatternProfile=Bank\r\n", u"Bank", 2},
        {u"[MAIN]\r\nPatternProfile=bank\r\n", u"<...>", 0},  // names compare exactly
        {u"[MAIN]\r\nPatternProfile=gone\r\n", u"<...>", 0},
        {u"[MAIN]\r\nPatternProfile=<...>\r\n", u"<...>", 0},
    };
    for (const Case& c : cases) {
        // The fixture's box lives through all rounds, so it is emptied before each load to keep
        // one round's rows out of the next.
        box_.Clear();
        Load(c.main + profiles);
        // Writes the file back, so the selection has to survive a full load and save before the
        // second load below reads it. For Bank the rows are <...>, alpha, Bank, which gives row 2.
        settings_.reset();
        ProfileBox box;
        FakePage page;
        Settings s(file_);
        PatternProfileRules(s, box, page).LoadProfiles();
        ASSERT_FALSE(page.loaded.empty());
        EXPECT_EQ(page.loaded.back().name, c.loaded) << ToUtf8(c.main);
        EXPECT_EQ(box.ItemIndex(), c.selected) << ToUtf8(c.main);
    }
}

TEST_F(ProfilesTest, PickingSavingAndDeletingRememberTheSelection) {
    Load(Profile(u"1", u"alpha", u"a") + Profile(u"2", u"Bank", u"b"));
    EXPECT_EQ(Rules().SelectProfile(1)->name, u"alpha");
    EXPECT_EQ(settings_->GetSelectedProfile(), u"alpha");
    EXPECT_EQ(Rules().SelectProfile(0), box_.Profile(0));
    EXPECT_EQ(settings_->GetSelectedProfile(), u"");
    // The box has rows 0 to 2 here, so row 7 yields null instead of a profile.
    EXPECT_EQ(Rules().SelectProfile(7), nullptr);
    // The selection is remembered under the trimmed name. Kept with its blanks it would match no
    // row at the next start, as names compare exactly.
    Rules().SaveProfile(u" Work ", {u"w", true, false, u""});
    EXPECT_EQ(settings_->GetSelectedProfile(), u"Work");
    Rules().DeleteProfile(u"Work");
    EXPECT_EQ(settings_->GetSelectedProfile(), u"");
}

// Numbers 1 to 6000 give the distinct names p1 to p5999 and p0; 6001 to 8000 repeat p1 to p2000
// and are dropped. That leaves 6000 profiles plus the built-in row. Sections are written highest
// number first, so loading can't rely on document order. Names sort as text, so p10 follows p1 and
// p999 comes last, as PATTERN6000.
TEST_F(ProfilesTest, ManyProfilesLoadInOneGo) {
    std::u16string text;
    for (int i = 8000; i >= 1; --i) text += Profile(ToU16(i), u"p" + ToU16(i % 6000));
    Load(text);
    ASSERT_EQ(box_.Count(), 6001);
    EXPECT_EQ(box_.Text(1), u"p0");
    EXPECT_EQ(box_.Text(2), u"p1");
    EXPECT_EQ(box_.Text(3), u"p10");
    EXPECT_EQ(settings_->ReadString(u"PATTERN6000", u"Name", u""), u"p999");
    EXPECT_FALSE(settings_->SectionExists(u"PATTERN6001"));
}

// --- The box itself -------------------------------------------------------------------------------------

std::unique_ptr<PatternProfile> Named(std::u16string name) {
    auto p = std::make_unique<PatternProfile>();
    p->name = std::move(name);
    return p;
}

// The batch path must agree with repeated Add, ties included. The box itself keeps both "b"
// entries and sorts "<...>" like any other name, so dropping repeats and holding the built-in
// profile in row 0 are left to its callers. Case is ignored first ("a" before "A1" before "B") and
// "Ä" follows "z".
TEST(ProfileBoxTest, AddAllPlacesProfilesAsAddingThemOneByOne) {
    const std::vector<std::u16string> names{u"b", u"B", u"a", u"<...>", u"", u"Ä", u"z", u"b", u"A1", u" x"};
    ProfileBox one;
    ProfileBox all;
    std::vector<std::unique_ptr<PatternProfile>> batch;
    for (const auto& name : names) {
        one.Add(Named(name));
        batch.push_back(Named(name));
    }
    // A null entry is skipped and takes up no row.
    batch.push_back(nullptr);
    all.AddAll(std::move(batch));
    EXPECT_EQ(Rows(all), Rows(one));
    EXPECT_THAT(Rows(one), ElementsAre(u"", u" x", u"<...>", u"a", u"A1", u"B", u"b", u"b", u"z", u"Ä"));
}

TEST(ProfileBoxTest, TheWindowMayGiveItsOwnOrder) {
    // The order is a three-way comparison: negative puts a first. Swapping the operands reverses
    // it, e.g. for "a" and "c" the result is positive, so "a" goes below "c".
    ProfileBox box([](std::u16string_view a, std::u16string_view b) { return b.compare(a); });  // descending
    for (const char16_t* name : {u"a", u"c", u"b"}) box.Add(Named(name));
    EXPECT_THAT(Rows(box), ElementsAre(u"c", u"b", u"a"));
}

TEST(ProfileBoxTest, RowsOutsideTheBoxAreHarmless) {
    ProfileBox box;
    box.Add(Named(u"a"));
    EXPECT_EQ(box.Profile(1), nullptr);
    EXPECT_EQ(box.Profile(-1), nullptr);
    EXPECT_EQ(box.Text(5), u"");
    EXPECT_EQ(box.Take(3), nullptr);
    box.Delete(-2);
    // A row that doesn't exist ends up as no selection, -1, and is not moved to the nearest valid
    // row.
    box.SetItemIndex(4);
    EXPECT_EQ(box.ItemIndex(), -1);
    // Insert, by contrast, takes a row past the end as the end, so the profile handed over is not
    // lost.
    box.Insert(99, Named(u"end"));
    EXPECT_THAT(Rows(box), ElementsAre(u"a", u"end"));
    EXPECT_EQ(box.FindExact(u"a"), -1);  // row 0 is never searched
    EXPECT_EQ(box.FindExact(u"end"), 1);
}

}  // namespace
}  // namespace kw
