// The Passphrase page: its options, what it makes, what it stores, and the list page's fourth method.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <set>

#include "WindowFixture.h"
#include "engine/PassphraseWords.h"
#include "support/PassphraseLists.h"
#include "ui/LinesView.h"
#include "ui/PageList.h"
#include "ui/PassphrasePage.h"

namespace kw::test {
namespace {

// Drives the main window's passphrase page through its widgets and checks the phrases made, the
// entropy figure, the notes on the page and the settings left in the ini file. The tests open the
// window through the fixture, whose `dialogs` records message boxes and holds queued answers for
// the file dialog. The window stores its settings as it goes, so a test of what is remembered
// calls CloseAndDestroy before it reads IniValue or opens a second window. A generated phrase is
// judged by pattern, by count or by membership in a word list, not by exact text.
void ShowPassphrasePage(TfrmMain& w) {
    Ui(w).lvPages->setCurrentRow(TfrmMain::PagePassphrase);
    QApplication::processEvents();
}

// Setting the text alone is not the end of an edit: the line edit reports that when it loses the
// focus. Moving on to `next`, as the Tab key would, makes the page accept or refuse what was typed
// before the caller looks at it.
void TypeAndLeave(QComboBox* box, const QString& text, QWidget* next) {
    box->setFocus(Qt::TabFocusReason);
    box->setEditText(text);
    next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Three windows' worth of state in one test: the defaults, then changed options and their effect
// on the phrase, then the same options read back from the file by a new window.
TEST_F(WindowTest, PassphrasePageMakesWhatItsOptionsSayAndKeepsThem) {
    {
        TfrmMain& w = Open();
        ShowPassphrasePage(w);
        // A file of an earlier version has no PASSPHRASE section: the defaults.
        EXPECT_EQ(Ui(w).cbxPassphraseWords->currentText(), QStringLiteral("6"));
        EXPECT_EQ(Ui(w).edtPassphraseSeparator->text(), QStringLiteral(" "));
        EXPECT_TRUE(Ui(w).radPassphraseLower->isChecked());
        EXPECT_FALSE(Ui(w).chkPassphraseDigit->isChecked());
        EXPECT_TRUE(Ui(w).gbxPassword->isVisibleTo(&w));
        Ui(w).btnGenerate->click();
        // One word and then five more, each after a space, make the default six. The hyphen is in
        // the class because a list word may contain one.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z-]+( [a-z-]+){5}$"))
                        .match(Ui(w).edtPassword->text())
                        .hasMatch())
            << Ui(w).edtPassword->text().toStdString();

        TypeAndLeave(Ui(w).cbxPassphraseWords, QStringLiteral("4"), Ui(w).edtPassphraseSeparator);
        // End puts the caret after the space already in the box, so the plus arrives as a second
        // character and the box has to drop the first.
        QTest::keyClick(Ui(w).edtPassphraseSeparator, Qt::Key_End);
        QTest::keyClicks(Ui(w).edtPassphraseSeparator, QStringLiteral("+"));  // beside the space: replaces it
        EXPECT_EQ(Ui(w).edtPassphraseSeparator->text(), QStringLiteral("+"));
        Ui(w).radPassphraseTitle->click();
        Ui(w).chkPassphraseDigit->click();
        Ui(w).btnGenerate->click();
        QString phrase = Ui(w).edtPassword->text();
        EXPECT_EQ(phrase.count(QRegularExpression(QStringLiteral("[0-9]"))), 1);
        // The digit may stand anywhere in the phrase, so it is counted first and then taken out.
        // What is left must be four capitalised words joined by three plus signs.
        phrase.remove(QRegularExpression(QStringLiteral("[0-9]")));
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^[A-Z][a-z-]*(\\+[A-Z][a-z-]*){3}$")).match(phrase).hasMatch())
            << phrase.toStdString();
        // The window must be gone before the four values below are read, since closing is what
        // stores them.
        CloseAndDestroy();
    }
    EXPECT_EQ(IniValue(QStringLiteral("PASSPHRASE"), QStringLiteral("Words")), QStringLiteral("4"));
    EXPECT_EQ(IniValue(QStringLiteral("PASSPHRASE"), QStringLiteral("Separator")), QStringLiteral("+"));
    EXPECT_EQ(IniValue(QStringLiteral("PASSPHRASE"), QStringLiteral("Case")), QStringLiteral("1"));
    EXPECT_EQ(IniValue(QStringLiteral("PASSPHRASE"), QStringLiteral("Digit")), QStringLiteral("1"));

    // A pointer, because the loop below destroys this window and has to point at the next one.
    TfrmMain* w = &Open();
    EXPECT_EQ(Ui(*w).cbxPassphraseWords->currentText(), QStringLiteral("4"));
    EXPECT_EQ(Ui(*w).edtPassphraseSeparator->text(), QStringLiteral("+"));
    EXPECT_TRUE(Ui(*w).radPassphraseTitle->isChecked());
    EXPECT_TRUE(Ui(*w).chkPassphraseDigit->isChecked());
    // No separator at all is an option of its own; a space comes back whole from the file.
    for (const QString& separator : {QString(), QStringLiteral(" ")}) {
        // Each pass starts from a selected "x", which is neither expected value. The one key
        // pressed then replaces the whole text, so a setting left over from the pass before cannot
        // satisfy the check.
        Ui(*w).edtPassphraseSeparator->setText(QStringLiteral("x"));
        Ui(*w).edtPassphraseSeparator->selectAll();
        if (separator.isEmpty())
            QTest::keyClick(Ui(*w).edtPassphraseSeparator, Qt::Key_Delete);
        else
            QTest::keyClicks(Ui(*w).edtPassphraseSeparator, separator);
        CloseAndDestroy();
        w = &Open();
        EXPECT_EQ(Ui(*w).edtPassphraseSeparator->text(), separator);
    }
}

// Refusal has two parts: one message box, and the last good count, here the default 6, back in the
// field.
TEST_F(WindowTest, WordCountOutsideOneToTwentyIsRefused) {
    TfrmMain& w = Open();
    ShowPassphrasePage(w);
    // One above the range, one below it, and one that is no number at all.
    for (const char* typed : {"21", "0", "x"}) {
        // Emptied on each pass so that the size check counts this value's message alone.
        dialogs.boxes.clear();
        TypeAndLeave(Ui(w).cbxPassphraseWords, QString::fromLatin1(typed), Ui(w).edtPassphraseSeparator);
        // Fatal, because the next check indexes the first box and there may be none.
        ASSERT_EQ(dialogs.boxes.size(), 1u) << typed;
        EXPECT_EQ(
            dialogs.boxes[0].text,
            QStringLiteral("The number of words must be specified as an integer in range from 1 to 20."));
        EXPECT_EQ(Ui(w).cbxPassphraseWords->currentText(), QStringLiteral("6"));
    }
    // The upper bound itself is accepted: twenty words have nineteen spaces between them.
    TypeAndLeave(Ui(w).cbxPassphraseWords, QStringLiteral("20"), Ui(w).edtPassphraseSeparator);
    Ui(w).btnGenerate->click();
    EXPECT_EQ(Ui(w).edtPassword->text().count(QLatin1Char(' ')), 19);
}

TEST_F(WindowTest, PassphraseEntropyInTheStatusBarAndOnTheListPage) {
    TfrmMain& w = Open();
    ShowPassphrasePage(w);
    // The figure is that of the phrase shown, none before one is made.
    EXPECT_EQ(Ui(w).lblEntropy->text(), QString());
    // Makes a phrase first and then reads the label, because changing an option does not alter the
    // figure of the phrase already shown.
    const auto figureOfNew = [&] {
        Ui(w).btnGenerate->click();
        return Ui(w).lblEntropy->text();
    };
    // Six words at about 12.9 bits each. The digit switched on next adds the choice of its value
    // and its place.
    EXPECT_EQ(figureOfNew(), QStringLiteral("≈ 77.5 bits"));
    Ui(w).chkPassphraseDigit->click();
    EXPECT_EQ(figureOfNew(), QStringLiteral("≈ 86.4 bits"));
    Ui(w).edtPassphraseSeparator->setText(QStringLiteral("5"));  // the digit may be taken for the separator
    // With "5" between the words, a 5 put in as the extra digit can look like a separator, so
    // different choices may give the same text. The figure drops from 86.4 to 80.8 and is marked
    // as a lower bound.
    EXPECT_EQ(figureOfNew(), QStringLiteral("≥ 80.8 bits"));
    // An empty word count is only typed, not left, so no message comes and the figure of the shown
    // phrase must stand. The next line but one puts 6 back, which the list page needs for its
    // lines.
    Ui(w).cbxPassphraseWords->setEditText(QString());
    EXPECT_EQ(Ui(w).lblEntropy->text(), QStringLiteral("≥ 80.8 bits"));
    Ui(w).cbxPassphraseWords->setEditText(QStringLiteral("6"));

    Ui(w).lvPages->setCurrentRow(TfrmMain::PageList);
    ASSERT_EQ(Ui(w).cbxPswListProfile->count(), 5);
    EXPECT_EQ(Ui(w).cbxPswListProfile->itemText(3), QStringLiteral("Passphrase"));
    Ui(w).cbxPswListProfile->setCurrentIndex(3);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it itself.
    emit Ui(w).cbxPswListProfile->activated(3);
    EXPECT_EQ(Ui(w).lblEntropy->text(), QStringLiteral("≥ 80.8 bits"));
    Ui(w).edtPswListCount->setText(QStringLiteral("30"));
    Ui(w).btnGenerateList->click();
    const QStringList lines = Ui(w).memPasswordsList->Text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 30);
    // Six digits a line: five separators that are each "5", plus the one extra digit. This shows
    // that the list page takes its options from the passphrase page.
    for (const QString& line : lines) EXPECT_EQ(line.count(QRegularExpression(QStringLiteral("[0-9]"))), 6);
    CloseAndDestroy();
    EXPECT_EQ(IniValue(QStringLiteral("LIST"), QStringLiteral("Profile")), QStringLiteral("3"));
}

// The words of a built-in list, by its code.
std::set<QString> BuiltInWords(std::string_view code) {
    const WordList* list = FindBuiltInWordList(code);
    std::set<QString> words;
    // An unknown code gives an empty set. AllWordsFrom then fails for every phrase, so a mistyped
    // code cannot make a test pass.
    if (!list) return words;
    for (int i = 0; i < list->Size(); ++i) words.insert(QString::fromStdU16String(list->Word(i)));
    return words;
}

// Every word of `phrase` (split at `separator`) is one of `words`.
bool AllWordsFrom(const QString& phrase, const std::set<QString>& words, QChar separator = QLatin1Char(' ')) {
    // The split keeps empty parts, so a doubled, leading or trailing separator yields an empty
    // word, which is in none of the sets used here, and the check fails.
    const QStringList parts = phrase.split(separator);
    return !phrase.isEmpty() &&
           std::all_of(parts.begin(), parts.end(), [&](const QString& w) { return words.count(w) == 1; });
}

// Picks a row of the word-list box as the keyboard or the mouse would.
void ChooseList(TfrmMain& w, int row) {
    Ui(w).cbxPassphraseList->setCurrentIndex(row);
    // setCurrentIndex moves the selection without the activated signal, which Qt keeps for the
    // user's own choice; without this line the page would not be told of one.
    emit Ui(w).cbxPassphraseList->activated(row);
    QApplication::processEvents();
}

// Returns void because ASSERT_TRUE needs that; a failure there leaves this helper, not the calling
// test. The file is opened without text translation, so the bytes land exactly as given, and it is
// closed on return, before the window can read it.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST_F(WindowTest, DefaultWordListFollowsTheInterfaceLanguageButNeverNeedsAnInputMethod) {
    const std::pair<int, const char*> cases[] = {
        {1033, "en"}, {1036, "fr"}, {1029, "cs"},
        {1040, "it"}, {2070, "pt"}, {1049, "en"},  // no Russian list
        {1041, "en"},                              // Japanese and Chinese are offered, never the default
        {2052, "en"},
    };
    for (const auto& [language, code] : cases) {
        SCOPED_TRACE(language);
        // Written before Open, because the language has to be in the file when the window starts.
        WriteIni(QStringLiteral("[MAIN]\r\nLanguage=%1\r\n").arg(language));
        TfrmMain& w = Open();
        ShowPassphrasePage(w);
        // The index found here also serves as a row of the box elsewhere in these tests: the
        // built-in lists come in table order, with the own list after them.
        const int index = FindPassphraseList(code);
        EXPECT_EQ(
            Ui(w).cbxPassphraseList->currentText(),
            QString::fromStdU16String(std::u16string(PassphraseLists[static_cast<std::size_t>(index)].name)));
        Ui(w).btnGenerate->click();
        // The name in the box is not enough; the words themselves must come from the same list.
        EXPECT_TRUE(AllWordsFrom(Ui(w).edtPassword->text(), BuiltInWords(code)))
            << Ui(w).edtPassword->text().toStdString();
        // Every list is offered, by its own language's name, and the own list last.
        ASSERT_EQ(Ui(w).cbxPassphraseList->count(), static_cast<int>(PassphraseLists.size()) + 1);
        EXPECT_EQ(Ui(w).cbxPassphraseList->itemText(7), QStringLiteral("日本語"));
        EXPECT_EQ(Ui(w).cbxPassphraseList->itemText(9), QStringLiteral("繁體中文"));
        EXPECT_FALSE(Ui(w).cbxPassphraseList->accessibleName().isEmpty());
        // Closed before the stored value is read, and before the next pass writes a new ini file
        // that the old window could otherwise overwrite.
        CloseAndDestroy();
        // Never chosen, nothing is stored: the list keeps following the language.
        const QString stored = IniValue(QStringLiteral("PASSPHRASE"), QStringLiteral("List"));
        EXPECT_TRUE(stored == QStringLiteral("<absent>") || stored.isEmpty()) << stored.toStdString();
    }
    // The hint says what the Japanese and Chinese lists need.
    WriteIni(QStringLiteral("[MAIN]\r\nLanguage=1033\r\n"));
    TfrmMain& w = Open();
    EXPECT_TRUE(Ui(w).cbxPassphraseList->statusTip().contains(QStringLiteral("input method")));
}

TEST_F(WindowTest, AChosenListIsRememberedAndTheListPageUsesIt) {
    {
        TfrmMain& w = Open();
        ShowPassphrasePage(w);
        ChooseList(w, FindPassphraseList("fr"));
        Ui(w).btnGenerate->click();
        EXPECT_TRUE(AllWordsFrom(Ui(w).edtPassword->text(), BuiltInWords("fr")));
        // 66.0 bits over six words is 11 bits a word, the figure for 2048 equally likely words.
        // The English list gives 77.5, so this also tells the two apart.
        EXPECT_EQ(Ui(w).lblEntropy->text(), QStringLiteral("≈ 66.0 bits"));
        CloseAndDestroy();
    }
    EXPECT_EQ(IniValue(QStringLiteral("PASSPHRASE"), QStringLiteral("List")), QStringLiteral("fr"));
    TfrmMain& w = Open();
    EXPECT_EQ(Ui(w).cbxPassphraseList->currentText(), QStringLiteral("Français"));
    // Goes straight to the list page: in this second window the French choice comes from the file
    // alone.
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageList);
    Ui(w).cbxPswListProfile->setCurrentIndex(3);
    emit Ui(w).cbxPswListProfile->activated(3);
    Ui(w).edtPswListCount->setText(QStringLiteral("20"));
    Ui(w).btnGenerateList->click();
    const QStringList lines = Ui(w).memPasswordsList->Text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 20);
    const std::set<QString> french = BuiltInWords("fr");
    for (const QString& line : lines) EXPECT_TRUE(AllWordsFrom(line, french)) << line.toStdString();
}

TEST_F(WindowTest, OwnListIsChosenRememberedAndReplacedByTheDefaultWhileItsFileIsAway) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("words.txt"));
    // Five entries but four different words: the blank line is skipped, the spaces around "star"
    // are trimmed, and the second "sun" is the one repeat the note reports.
    WriteFile(path, "sun\nmoon\n\n star \nsky\nsun\n");
    const std::set<QString> own = {QStringLiteral("sun"), QStringLiteral("moon"), QStringLiteral("star"),
                                   QStringLiteral("sky")};
    {
        TfrmMain& w = Open();
        ShowPassphrasePage(w);
        const int browse = Ui(w).cbxPassphraseList->count() - 1;
        EXPECT_EQ(Ui(w).cbxPassphraseList->itemText(browse), QStringLiteral("Own list…"));
        // Cancelled: nothing changes.
        ChooseList(w, browse);
        // No path is queued in `dialogs.openAs`, so the dialog returns as cancelled. It must still
        // have been opened once.
        ASSERT_EQ(dialogs.openDialogs.size(), 1u);
        EXPECT_EQ(Ui(w).cbxPassphraseList->currentText(), QStringLiteral("English"));
        // Queues the file that the next open dialog will answer with, so it has to come before the
        // row is chosen.
        dialogs.openAs.push_back(path);
        ChooseList(w, Ui(w).cbxPassphraseList->count() - 1);
        EXPECT_EQ(Ui(w).cbxPassphraseList->currentText(), QStringLiteral("words.txt"));
        EXPECT_TRUE(dialogs.boxes.empty());
        const QString note = Ui(w).lblPassphraseListNote->text();
        EXPECT_TRUE(note.contains(QStringLiteral("1 repeated word dropped."))) << note.toStdString();
        EXPECT_TRUE(note.contains(QStringLiteral("Only 4 different words: 2.00 bits a word")))
            << note.toStdString();
        EXPECT_TRUE(Ui(w).lblPassphraseListNote->isVisibleTo(&w));
        Ui(w).btnGenerate->click();
        EXPECT_TRUE(AllWordsFrom(Ui(w).edtPassword->text(), own)) << Ui(w).edtPassword->text().toStdString();
        // Four words are 2 bits each, so six of them make 12.0.
        EXPECT_EQ(Ui(w).lblEntropy->text(), QStringLiteral("≈ 12.0 bits"));
        // With no separator, "sun" and "sunday" would make a phrase that reads two ways.
        WriteFile(path, "sun\nsunday\nmoon\n");
        Ui(w).edtPassphraseSeparator->selectAll();
        QTest::keyClick(Ui(w).edtPassphraseSeparator, Qt::Key_Delete);
        EXPECT_TRUE(Ui(w).lblPassphraseListNote->text().contains(QStringLiteral("lower bound")));
        // The figure is the shown password's: it changes with the next phrase.
        Ui(w).btnGenerate->click();
        EXPECT_TRUE(Ui(w).lblEntropy->text().startsWith(QStringLiteral("≥")));
        // Both the space and the first word file are put back before closing. The second window
        // takes the separator from the settings, and the checks on its phrases split at a space
        // and expect the four original words.
        QTest::keyClicks(Ui(w).edtPassphraseSeparator, QStringLiteral(" "));
        WriteFile(path, "sun\nmoon\n\n star \nsky\nsun\n");
        CloseAndDestroy();
    }
    EXPECT_EQ(IniValue(QStringLiteral("PASSPHRASE"), QStringLiteral("List")), QStringLiteral("own"));
    EXPECT_EQ(IniValue(QStringLiteral("PASSPHRASE"), QStringLiteral("OwnList")), path);

    // Only the file goes; the stored path still points to where it was.
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".away")));
    {
        TfrmMain& w = Open();
        ShowPassphrasePage(w);
        // The box keeps naming the chosen file even while the words come from the default list,
        // which the note names.
        EXPECT_EQ(Ui(w).cbxPassphraseList->currentText(), QStringLiteral("words.txt"));
        const QString note = Ui(w).lblPassphraseListNote->text();
        EXPECT_TRUE(note.contains(QStringLiteral("No such file."))) << note.toStdString();
        EXPECT_TRUE(note.contains(QStringLiteral("“English”"))) << note.toStdString();
        EXPECT_TRUE(dialogs.boxes.empty());  // said on the page, not in a box at every start
        Ui(w).btnGenerate->click();
        EXPECT_TRUE(AllWordsFrom(Ui(w).edtPassword->text(), BuiltInWords("en")));
        // Back again: the next phrase is of the own list.
        ASSERT_TRUE(QFile::rename(path + QStringLiteral(".away"), path));
        // No choice is made again in the box: generating a phrase is enough for the file to be
        // tried anew.
        Ui(w).btnGenerate->click();
        EXPECT_TRUE(AllWordsFrom(Ui(w).edtPassword->text(), own)) << Ui(w).edtPassword->text().toStdString();
        EXPECT_FALSE(Ui(w).lblPassphraseListNote->text().contains(QStringLiteral("No such file.")));
        // Taken away once more so that the window closes while the file is missing, the case in
        // which the setting could be lost.
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".away")));
        CloseAndDestroy();
    }
    // The setting outlives the file's absence.
    EXPECT_EQ(IniValue(QStringLiteral("PASSPHRASE"), QStringLiteral("List")), QStringLiteral("own"));
    EXPECT_EQ(IniValue(QStringLiteral("PASSPHRASE"), QStringLiteral("OwnList")), path);
}

// The repeated-words note takes the form of its count in the interface language.
TEST_F(WindowTest, RepeatedWordsNoteTakesThePluralFormOfItsCount) {
    QTemporaryDir folder;
    struct Case {
        int language;
        int repeats;
        QString says;
    };
    // English has one plural for every count above one, while Czech uses different forms for 2 and
    // for 5, so both are needed.
    const Case cases[] = {
        {1033, 1, QStringLiteral("1 repeated word dropped.")},
        {1033, 2, QStringLiteral("2 repeated words dropped.")},
        {1029, 2, QStringLiteral("Vynechána 2 opakovaná slova.")},
        {1029, 5, QStringLiteral("Vynecháno 5 opakovaných slov.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        CloseAndDestroy();  // the window stores its settings as it goes: before the file is written
        WriteIni(QStringLiteral("[MAIN]\r\nLanguage=%1\r\n").arg(c.language));
        const QString path =
            folder.filePath(QStringLiteral("words-%1-%2.txt").arg(c.language).arg(c.repeats));
        // The first "sun" is kept and only those after it count as repeats: with 5, the file holds
        // six of them and five are dropped.
        WriteFile(path, QByteArray("sun\nmoon\n") + QByteArray("sun\n").repeated(c.repeats));
        TfrmMain& w = Open();
        ShowPassphrasePage(w);
        dialogs.openAs.push_back(path);
        ChooseList(w, Ui(w).cbxPassphraseList->count() - 1);
        const QString note = Ui(w).lblPassphraseListNote->text();
        EXPECT_TRUE(note.contains(c.says)) << note.toStdString();
    }
}

TEST_F(WindowTest, AnOwnListThatCannotBeUsedIsRefusedWithItsReason) {
    QTemporaryDir folder;
    struct Case {
        const char* name;
        QByteArray bytes;
        QString says;
    };
    // Three separate reasons: FF and FE are bytes that never occur in UTF-8; "ice cream" holds the
    // space that is the default separator; and two equal lines leave a single word, one short of
    // the minimum.
    const Case cases[] = {
        {"binary.txt", QByteArray("sun\n\xFF\xFE\n"), QStringLiteral("Line 2 is not UTF-8 text")},
        {"spaced.txt", QByteArray("sun\nice cream\n"),
         QStringLiteral("The word on line 2 contains the separator.")},
        {"one.txt", QByteArray("sun\nsun\n"), QStringLiteral("Fewer than 2 different words: 1.")},
    };
    TfrmMain& w = Open();
    ShowPassphrasePage(w);
    // Starts from a list that is not the default, so that going back to the previous choice can be
    // told from falling back to English.
    ChooseList(w, FindPassphraseList("de"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QLatin1String(c.name));
        WriteFile(path, c.bytes);
        dialogs.boxes.clear();
        dialogs.openAs.push_back(path);
        ChooseList(w, Ui(w).cbxPassphraseList->count() - 1);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_TRUE(dialogs.boxes[0].text.contains(QLatin1String(c.name)));
        EXPECT_TRUE(dialogs.boxes[0].text.contains(c.says)) << dialogs.boxes[0].text.toStdString();
        // The box returns to the earlier list and does not stay on the refused file or on the
        // browse row.
        EXPECT_EQ(Ui(w).cbxPassphraseList->currentText(), QStringLiteral("Deutsch"));
    }
    CloseAndDestroy();
    EXPECT_EQ(IniValue(QStringLiteral("PASSPHRASE"), QStringLiteral("List")), QStringLiteral("de"));
    // A refused path must not reach the settings either, or the next start would try to load it.
    const QString ownList = IniValue(QStringLiteral("PASSPHRASE"), QStringLiteral("OwnList"));
    EXPECT_TRUE(ownList == QStringLiteral("<absent>") || ownList.isEmpty()) << ownList.toStdString();
}

// A space separator shows as "␣"; the box's text stays the space.
TEST_F(WindowTest, ASpaceSeparatorIsVisible) {
    TfrmMain& w = Open();
    ShowPassphrasePage(w);
    QLineEdit* box = Ui(w).edtPassphraseSeparator;
    // The focus goes elsewhere so that a caret or focus frame in the box cannot make the two
    // pictures differ.
    Ui(w).cbxPassphraseWords->setFocus();
    EXPECT_EQ(box->text(), QStringLiteral(" "));
    const QImage space = box->grab().toImage();
    box->setText(QStringLiteral("x"));
    box->setText(QString());
    // Without this the empty box could draw its placeholder, and the pictures would differ even if
    // a space were drawn as nothing.
    box->setPlaceholderText(QString());
    const QImage empty = box->grab().toImage();
    EXPECT_NE(space, empty) << "a space shows nothing";
    // Only the space is swapped for a visible sign; other separators are shown as they are.
    EXPECT_EQ(SeparatorEdit::Shown(QStringLiteral(" ")), QStringLiteral("␣"));
    EXPECT_EQ(SeparatorEdit::Shown(QStringLiteral("-")), QStringLiteral("-"));
}

// The six longest words of every list fit the Passphrase page's password box whole: two lines, no
// scrolling. The other pages keep their one-line box.
TEST_F(WindowTest, AWholeSixWordPhraseIsShownOnThePassphrasePage) {
    TfrmMain& w = Open();
    ShowPassphrasePage(w);
    QPlainTextEdit* box = Ui(w).edtPassphrase;
    ASSERT_TRUE(box->isVisibleTo(&w));
    // The one-line box is hidden on this page but still receives the phrase, which is why the
    // other tests can read their result from it.
    EXPECT_FALSE(Ui(w).edtPassword->isVisibleTo(&w));
    EXPECT_FALSE(box->accessibleName().isEmpty());
    for (std::size_t index = 0; index < PassphraseLists.size(); ++index) {
        const WordList& list = BuiltInWordList(index);
        std::vector<std::u16string> words;
        for (int i = 0; i < list.Size(); ++i) words.push_back(list.Word(i));
        // Only the first six places need to be in order, longest first, so the whole list is not
        // sorted. Length is counted in UTF-16 units.
        std::partial_sort(words.begin(), words.begin() + 6, words.end(),
                          [](const auto& a, const auto& b) { return a.size() > b.size(); });
        QStringList longest;
        for (int i = 0; i < 6; ++i) longest << QString::fromStdU16String(words[static_cast<std::size_t>(i)]);
        const QString phrase = longest.join(QLatin1Char(' '));
        SCOPED_TRACE(phrase.toStdString());
        // Shows the phrase directly, because generating one would almost never pick the six
        // longest words.
        w.ShowPassword(TfrmMain::PagePassphrase, phrase.toStdU16String(), std::nullopt);
        QApplication::processEvents();
        EXPECT_EQ(Ui(w).edtPassword->text(), phrase);
        EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);
        // The phrase has no line break, so the document is a single block and the lines of its
        // layout are the wrapped lines on screen.
        const QTextLayout* layout = box->document()->firstBlock().layout();
        ASSERT_LE(layout->lineCount(), 2);
        // Taken anew for each phrase, after it is shown, because the box may have made its font
        // smaller to fit.
        const QFontMetrics metrics(box->font());
        const QRect shown = box->viewport()->contentsRect();
        EXPECT_LE(layout->lineCount() * metrics.lineSpacing(), shown.height());
        // Height alone would miss a line that runs past the right edge, so the width of each is
        // checked too.
        for (int line = 0; line < layout->lineCount(); ++line)
            EXPECT_LE(layout->lineAt(line).naturalTextWidth(), shown.width());
    }
    // Nine-letter words keep the usual size; only the longest kana words shrink it.
    w.ShowPassword(TfrmMain::PagePassphrase, u"abandoned abandoned abandoned abandoned abandoned abandoned",
                   std::nullopt);
    // Follows the loop on purpose: a font shrunk for an earlier phrase must return to the usual
    // size for one that fits.
    EXPECT_EQ(box->font().pixelSize(), TfrmMain::PhraseFontSize);
    // Kept from before the page change, to show below that the button stands in a different place
    // on the passphrase page.
    const QPoint generateAt = Ui(w).btnGenerate->pos();
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageSimple);
    QApplication::processEvents();
    EXPECT_TRUE(Ui(w).edtPassword->isVisibleTo(&w));
    EXPECT_FALSE(box->isVisibleTo(&w));
    EXPECT_EQ(Ui(w).btnGenerate->pos(), QPoint(9, TfrmMain::ButtonsTop));
    EXPECT_NE(generateAt, Ui(w).btnGenerate->pos());
}

}  // namespace
}  // namespace kw::test
