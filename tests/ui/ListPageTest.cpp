// The list page: runs with progress and cancelling, Save and Copy, and the lines view itself.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <optional>

#if KW_TEST_POSIX
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#endif

#include "WindowFixture.h"
#include "support/LineStore.h"
#include "support/RandomSource.h"
#include "support/SystemMemory.h"
#include "ui/LinesView.h"
#include "ui/PageList.h"
#include "ui/QtText.h"

namespace kw::test {
namespace {

// Bytes counting up: every run draws the same passwords.
class CountingSource : public RandomSource {
public:
    // The counter runs on from call to call and its low eight bits are kept: 0, 37, 74 and so on
    // up to 222, then 7 * 37 = 259 gives 3. As 37 is odd, 256 bytes in a row take 256 different
    // values, so a caller that throws bytes away and draws again cannot get stuck on one value.
    bool Fill(std::uint8_t* out, std::size_t n) override {
        for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(next_++ * 37);
        return true;
    }

private:
    // A new source starts again at 0, so windows opened one after another in a test begin with the
    // same bytes.
    std::uint32_t next_ = 0;
};

// Every new caption the list button is painted with, from the one it has now on.
class CaptionRecorder : public QObject {
public:
    // Takes the present caption as already known, so it has to be built before the press whose
    // changes are wanted. Qt drops an event filter by itself when the filter object is destroyed,
    // so there is nothing to remove by hand.
    explicit CaptionRecorder(QPushButton* button) : button_(button), last_(button->text()) {
        button->installEventFilter(this);
    }
    // Runs before the button handles the event and returns false, so the button still paints
    // itself. Comparing at paint time means that a caption set and replaced with no repaint in
    // between is not recorded, and that repaints with an unchanged caption add nothing.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && button_->text() != last_) {
            last_ = button_->text();
            captions.push_back(last_);
            icons.push_back(button_->icon().cacheKey());
        }
        return false;
    }
    QStringList captions;
    // Filled together with captions: entry i is the icon the button had when captions[i] was first
    // painted.
    std::vector<qint64> icons;

private:
    QPushButton* button_;
    QString last_;
};

// Fixture of the run tests. The random source is replaced while the fixture is being constructed,
// so it is in place before OpenList makes the window that draws from it.
class ListPageTest : public WindowTest {
protected:
    // Outlives TearDown, which closes the windows that may still draw.
    const SeamGuard random_ = ReplaceRandomSourceFactory([] { return std::make_unique<CountingSource>(); });

    // The list page with the simple method (16 characters) and the given count.
    TfrmMain& OpenList(int count) {
        TfrmMain& w = Open();
        Ui(w).cbxSimplePasswordLength->setEditText(QStringLiteral("16"));
        Ui(w).lvPages->setCurrentRow(TfrmMain::PageList);
        Ui(w).cbxPswListProfile->setCurrentIndex(0);
        // setText emits no editingFinished, so the count stands in the box as typed text that
        // nobody has confirmed yet.
        Ui(w).edtPswListCount->setText(QString::number(count));
        return w;
    }
    // Runs `action` once, at the run's first progress step (where the run lets window events run).
    static void AtFirstProgressStep(std::function<void()> action) {
        // A zero timer fires the next time events are processed, so this has to be called right
        // before the press that starts the run, with no event processing in between. The callers'
        // lambdas hold references to locals of the test, which works because the run processes
        // events before that press returns.
        QTimer::singleShot(0, std::move(action));
    }
    // The click is delivered synchronously: when this returns, the handler has finished, and with
    // it a whole list run. A press made from inside AtFirstProgressStep is therefore nested in the
    // press that started the run.
    static void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
};

// Compares the full sequence of painted captions with figures worked out by hand. They fit the
// zero-based index of each hundredth password: with 250 passwords, 99 * 100 / 250 gives 39 and 199
// * 100 / 250 gives 79. Fifty passwords reach no such step, so "Cancel (00%)" goes straight back
// to "Generate".
TEST_F(ListPageTest, ProgressCaptionsEveryHundredPasswordsThenGenerateAgain) {
    struct Case {
        int count;
        QStringList captions;
    };
    QStringList thousand{QStringLiteral("Cancel (00%)")};
    // Gives 09, 19 and so on to 99, ten captions; the field width of 2 with '0' as fill turns 9
    // into "09". The last one is 99 and not 100, because the last index is 999 and 999 * 100 /
    // 1000 is cut to 99.
    for (int p = 9; p < 100; p += 10)
        thousand << QStringLiteral("Cancel (%1%)").arg(p, 2, 10, QLatin1Char('0'));
    thousand << QStringLiteral("Generate");
    const Case cases[] = {
        {250, {"Cancel (00%)", "Cancel (39%)", "Cancel (79%)", "Generate"}},
        {1000, thousand},
        {50, {"Cancel (00%)", "Generate"}},
    };
    for (const Case& c : cases) {
        TfrmMain& w = OpenList(c.count);
        // Puts something into the box, so that finding it empty after the run shows that the run
        // cleared it.
        Ui(w).edtPassword->setText(QStringLiteral("single"));
        // Built after the page is set up and before the press: it starts from the idle caption, so
        // the return to "Generate" counts as a change and ends the list.
        CaptionRecorder recorder(Ui(w).btnGenerateList);
        Press(Ui(w).btnGenerateList);
        EXPECT_EQ(recorder.captions, c.captions) << c.count;
        // Copies of a QIcon share one cacheKey, so equal keys mean the same icon without comparing
        // pixels. The first recorded paint has to show the stop icon already, the last one the
        // generate icon again.
        EXPECT_EQ(recorder.icons.front(), w.Icons()[TfrmMain::IconStop].cacheKey());
        EXPECT_EQ(recorder.icons.back(), w.Icons()[TfrmMain::IconGenerate].cacheKey());
        EXPECT_EQ(Ui(w).memPasswordsList->LineCount(), c.count);
        EXPECT_EQ(Ui(w).memPasswordsList->LineText(c.count - 1).size(), 16);
        EXPECT_FALSE(w.generator()->Running());
        EXPECT_TRUE(Ui(w).lvPages->isEnabled());
        // After a list run the single-password box is empty.
        EXPECT_EQ(Ui(w).edtPassword->text(), QString());
        CloseAndDestroy();
    }
}

TEST_F(ListPageTest, TheSecondPressCancelsAndKeepsTheLinesMadeSoFar) {
    TfrmMain& w = OpenList(100000);
    QStringList seen;
    // This lambda runs inside the outer press below. Its own press finds the run still active and
    // so cancels it, instead of starting a second run.
    AtFirstProgressStep([&] {
        seen << Ui(w).btnGenerateList->text();
        Press(Ui(w).btnGenerateList);
        // The button reads "Generate" at once, before the run has ended.
        seen << Ui(w).btnGenerateList->text();
    });
    Press(Ui(w).btnGenerateList);
    // The caption is still 00% after a hundred passwords, since 99 * 100 / 100000 is cut to 0.
    EXPECT_EQ(seen, (QStringList{"Cancel (00%)", "Generate"}));
    // The step comes after the hundredth password and the cancelling takes effect before the next
    // one is made, hence exactly 100 lines.
    EXPECT_EQ(Ui(w).memPasswordsList->LineCount(), 100);
    EXPECT_EQ(Ui(w).btnGenerateList->text(), QStringLiteral("Generate"));
    EXPECT_FALSE(w.generator()->Running());
    EXPECT_TRUE(Ui(w).lvPages->isEnabled());
}

// A cancelled run says in the status bar how many passwords it kept, in the interface language's numbers.
TEST_F(ListPageTest, ACancelledRunSaysHowManyItKept) {
    struct Case {
        const char* ini;
        const char* message;
    };
    // An empty settings file gives the English text. The French message has a no-break space
    // before the colon and a narrow one between the digit groups, the Russian one a no-break space
    // between the groups; an ordinary space in their place would fail the comparison.
    const Case cases[] = {
        {"", "100 of 100,000 passwords kept."},
        {"[MAIN]\r\nLanguage=1036\r\n", "Mots de passe conservés\u00a0: 100 sur 100\u202f000."},
        {"[MAIN]\r\nLanguage=1049\r\n", "Сохранено паролей: 100 из 100\u00a0000."},
    };
    for (const Case& c : cases) {
        WriteIni(QString::fromUtf8(c.ini));
        TfrmMain& w = OpenList(100000);
        AtFirstProgressStep([&] { Press(Ui(w).btnGenerateList); });
        Press(Ui(w).btnGenerateList);
        // Checked first with ASSERT, because the message below names this number.
        ASSERT_EQ(Ui(w).memPasswordsList->LineCount(), 100);
        EXPECT_EQ(Ui(w).StatusBar->currentMessage(), QString::fromUtf8(c.message)) << c.ini;
        CloseAndDestroy();
    }
    // A run that ends by itself says nothing.
    TfrmMain& w = OpenList(50);
    // Fifty passwords end without a progress step. The settings of the last case may still be in
    // force here, which does not matter: no message is expected in whatever language.
    Press(Ui(w).btnGenerateList);
    EXPECT_EQ(Ui(w).StatusBar->currentMessage(), QString());
}

TEST_F(ListPageTest, CountZeroEmptiesTheBox) {
    TfrmMain& w = OpenList(5);
    Press(Ui(w).btnGenerateList);
    // The box has to hold lines first, or finding it empty after a run of zero would prove
    // nothing.
    ASSERT_EQ(Ui(w).memPasswordsList->LineCount(), 5);
    Ui(w).edtPswListCount->setText(QStringLiteral("0"));
    Press(Ui(w).btnGenerateList);
    EXPECT_EQ(Ui(w).memPasswordsList->LineCount(), 0);
    EXPECT_EQ(Ui(w).btnGenerateList->text(), QStringLiteral("Generate"));
}

// ---- memory: a count too large for it is refused; running out during a run keeps the lines

std::optional<std::uint64_t> HundredMegabytes() {
    // 104,857,600 bytes, which the refusal below reports as 100 MB: its megabyte is 1024 * 1024
    // bytes.
    return 100ULL * 1024 * 1024;
}

TEST_F(ListPageTest, ACountWhoseListCannotFitInMemoryIsRefused) {
    // Held in an optional so that reset() can end the replacement before the test does, here once
    // the window is gone.
    std::optional<SeamGuard> memory(ReplaceAvailableMemoryQuery(&HundredMegabytes));
    TfrmMain& w = OpenList(25);
    Press(Ui(w).btnGenerateList);  // stores 25
    ASSERT_EQ(Ui(w).memPasswordsList->LineCount(), 25);
    // 999,999,999 sixteen-character lines would take about 60 GB.
    Ui(w).edtPswListCount->setText(QStringLiteral("999999999"));
    // The press itself checks the count. On refusal the box goes back to 25, the last count that
    // was accepted, and the lines of the earlier run stay as they are.
    Press(Ui(w).btnGenerateList);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("warning"));
    EXPECT_TRUE(
        dialogs.boxes[0].text.startsWith(QStringLiteral("A list of 999999999 passwords needs about ")))
        << dialogs.boxes[0].text.toStdString();
    // The two ends of the message are compared separately, which leaves the needed size in the
    // middle open, a figure that depends on how the lines are stored.
    EXPECT_TRUE(dialogs.boxes[0].text.endsWith(
        QStringLiteral(" MB of memory, but only 100 MB is available. Choose a smaller count.")));
    EXPECT_EQ(Ui(w).edtPswListCount->text(), QStringLiteral("25"));
    EXPECT_EQ(Ui(w).memPasswordsList->LineCount(), 25);  // no run
    EXPECT_EQ(Ui(w).btnGenerateList->text(), QStringLiteral("Generate"));

    // Leaving the box refuses it the same way; a count that fits is taken.
    Ui(w).edtPswListCount->setText(QStringLiteral("50000000"));
    // The event is sent straight to the box, so the check runs without depending on which window
    // or control really has the focus. At 16 characters, 50,000,000 passwords take 800 MB even at
    // one byte a character, far over the 100 MB; 100,000 of them fit easily.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(Ui(w).edtPswListCount, &leave);
    EXPECT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(Ui(w).edtPswListCount->text(), QStringLiteral("25"));
    Ui(w).edtPswListCount->setText(QStringLiteral("100000"));
    QApplication::sendEvent(Ui(w).edtPswListCount, &leave);
    EXPECT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(Ui(w).edtPswListCount->text(), QStringLiteral("100000"));
    CloseAndDestroy();
    memory.reset();
    // Read after the window is gone. The accepted count is what reached the file, not one of the
    // two refused ones.
    EXPECT_EQ(IniValue(QStringLiteral("LIST"), QStringLiteral("Count")), QStringLiteral("100000"));
}

TEST_F(ListPageTest, AStoredCountThatNoLongerFitsIsNotRun) {
    // Stored when the list was of short passwords; the Simple length is the longest now.
    WriteIni(QStringLiteral("[LIST]\r\nCount=1000000\r\n[SIMPLE]\r\nLenght=%1\r\n").arg(MaxPasswordLength));
    // With 100 MB and 1,000,000 lines there are about 104 bytes for a line, so the outcome rests
    // on the length as well as on the count.
    std::optional<SeamGuard> memory(ReplaceAvailableMemoryQuery(&HundredMegabytes));
    TfrmMain& w = Open();
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageList);
    // Row 0 is the simple method, so the length read from the [SIMPLE] section is the one that
    // counts for the list.
    Ui(w).cbxPswListProfile->setCurrentIndex(0);
    Press(Ui(w).btnGenerateList);
    memory.reset();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("A list of 1000000 passwords")));
    EXPECT_EQ(Ui(w).memPasswordsList->LineCount(), 0);
    EXPECT_FALSE(w.generator()->Running());
}

// Refuses every growth after the first `allowed` ones.
struct FailingGrowth {
    // Static because Reallocate is handed over as a plain function and has no object to keep state
    // in. The number has to be set before each use, as it is counted down and not restored.
    static inline int allowed = 0;
    static void* Reallocate(void* block, std::size_t bytes) {
        // The test comes before the decrement: with 2 allowed, the calls see 2, 1 and 0, so two
        // are granted and the third gets null. As with a failing realloc, a refusal leaves the old
        // block untouched, and the lines in it remain readable.
        if (allowed-- <= 0) return nullptr;
        return std::realloc(block, bytes);
    }
};

TEST_F(ListPageTest, RunningOutOfMemoryStopsTheRunAndKeepsItsLines) {
    TfrmMain& w = OpenList(100000);
    // The first block of each array (4096 characters: 256 lines of 16) is granted, the next growth not.
    FailingGrowth::allowed = 2;
    {
        // The inner scope ends the replacement right after the run, so the copying and the second
        // run below can grow their memory again.
        const SeamGuard growth = LineStore::ReplaceReallocate(&FailingGrowth::Reallocate);
        Press(Ui(w).btnGenerateList);
    }
    // 4096 characters hold 256 lines of 16; the 257th needs the refused growth, so the run ends on
    // a whole line.
    EXPECT_EQ(Ui(w).memPasswordsList->LineCount(), 256);
    EXPECT_EQ(Ui(w).memPasswordsList->LineText(255).size(), 16);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(
        dialogs.boxes[0].text,
        QStringLiteral("Memory ran out after 256 passwords. The run was stopped; the passwords made so far "
                       "are kept."));
    EXPECT_EQ(Ui(w).btnGenerateList->text(), QStringLiteral("Generate"));
    EXPECT_FALSE(w.generator()->Running());
    EXPECT_TRUE(Ui(w).lvPages->isEnabled());
    EXPECT_TRUE(w.isVisible());  // the program goes on
    // The lines are there to save or copy, and a later run works.
    Ui(w).btnCopyPasswordsList->click();
    // 256 lines joined by line feeds have 255 of them: none follows the last line.
    EXPECT_EQ(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), 255);
    // 300 lines do not fit into the first block, so this run has to get past the growth that
    // failed before.
    Ui(w).edtPswListCount->setText(QStringLiteral("300"));
    Press(Ui(w).btnGenerateList);
    EXPECT_EQ(Ui(w).memPasswordsList->LineCount(), 300);
}

TEST_F(ListPageTest, SaveAndCopyDuringARun) {
    TfrmMain& w = OpenList(1000);
    QString copied;
    // Save is refused with a warning while the run is active, whereas Copy takes what is there.
    // The clipboard is read at once, because the Copy after the run overwrites it.
    AtFirstProgressStep([&] {
        Press(Ui(w).btnSavePasswordsList);
        Press(Ui(w).btnCopyPasswordsList);
        copied = QGuiApplication::clipboard()->text();
    });
    Press(Ui(w).btnGenerateList);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Stop passwords generation first."));
    EXPECT_EQ(dialogs.boxes[0].caption, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.saveDialogs.empty());
    // The run went on to the end; Copy took the hundred lines made before it.
    EXPECT_EQ(Ui(w).memPasswordsList->LineCount(), 1000);
    EXPECT_EQ(copied.split(QLatin1Char('\n')).size(), 100);
    EXPECT_TRUE(copied.startsWith(Ui(w).memPasswordsList->LineText(0) + QLatin1Char('\n')));
    Press(Ui(w).btnCopyPasswordsList);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Ui(w).memPasswordsList->Text());
}

class SaveTest : public ListPageTest {
protected:
    QString Target() const { return folder_.filePath(QStringLiteral("list.txt")); }
    // An unreadable or absent file gives a marker text, so a failed comparison tells it from an
    // empty file.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
#if KW_TEST_POSIX
    // The mask removes the file type and keeps the permission bits: 0100600 becomes 0600. If stat
    // fails, the expectation reports it and the zeroed structure gives 0.
    static unsigned ModeOf(const QString& path) {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        return info.st_mode & 07777;
    }
#endif
    QTemporaryDir folder_;
};

TEST_F(SaveTest, TheFileIsUtf16WithMarkAndCrLfAfterEveryLineOwnerOnly) {
    TfrmMain& w = OpenList(2);
    Press(Ui(w).btnGenerateList);
    {
        // The old file is longer than the new one and readable by others, so leftover bytes or a
        // kept mode would show below. The scope closes it before the save starts.
        QFile old(Target());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older, longer file that is replaced as a whole");
        old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // Queues the path that the next save dialog answers with. The second press further down finds
    // the queue empty, which counts as cancelling.
    dialogs.saveAs.push_back(Target());
    Press(Ui(w).btnSavePasswordsList);
    ASSERT_EQ(dialogs.saveDialogs.size(), 1u);
    EXPECT_EQ(dialogs.saveDialogs[0].fileTypes, (QStringList{"Text files (*.txt)", "All files (*)"}));
    EXPECT_EQ(dialogs.saveDialogs[0].defaultSuffix, QStringLiteral("txt"));
    EXPECT_TRUE(dialogs.boxes.empty());
    const QString first = Ui(w).memPasswordsList->LineText(0);
    const QString second = Ui(w).memPasswordsList->LineText(1);
    QByteArray expected("\xFF\xFE", 2);
    // The empty string at the end stops the loop and adds nothing. Two lines of 16 characters give
    // 2 + 2 * (32 + 4) = 74 bytes.
    for (const QString& line : {first, second, QStringLiteral("")}) {
        if (line.isEmpty()) break;
        expected.append(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end.
        expected.append("\r\0\n\0", 4);
    }
    EXPECT_EQ(Read(Target()), expected);
#if KW_TEST_POSIX
    EXPECT_EQ(ModeOf(Target()), 0600u);
#endif
    // The folder holds the list alone, so no temporary file is left beside it.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.txt")});

    // Cancelling the dialog writes nothing.
    Press(Ui(w).btnSavePasswordsList);
    EXPECT_EQ(dialogs.saveDialogs.size(), 2u);
    EXPECT_EQ(Read(Target()), expected);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(SaveTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
    TfrmMain& w = OpenList(300);
    Press(Ui(w).btnGenerateList);
    {
        QFile old(Target());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old list");
    }
#if KW_TEST_POSIX
    // A file size limit fails the write as a full disk does, whoever runs the test.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write fails
    // with an error instead, and its text, "File too large", can reach the message.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers the soft limit alone, so the old value can be put back. The list needs 2 + 300 * 36 =
    // 10,802 bytes and so runs into the 4096. The limit holds for the whole process, which is why
    // it is restored before the checks.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    dialogs.saveAs.push_back(Target());
    Press(Ui(w).btnSavePasswordsList);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("warning"));
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(
        QStringLiteral("The passwords list could not be saved to %1.\n").arg(Target())))
        << dialogs.boxes[0].text.toStdString();
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("File too large")));
    EXPECT_EQ(Read(Target()), QByteArray("old list"));
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.txt")});

#endif
    // A folder that does not exist.
    dialogs.saveAs.push_back(folder_.filePath(QStringLiteral("missing/list.txt")));
    Press(Ui(w).btnSavePasswordsList);
    // The POSIX part above has already shown one box. The macro is used as a value here, so it has
    // to be defined as 0 where that part is left out.
    ASSERT_EQ(dialogs.boxes.size(), KW_TEST_POSIX ? 2u : 1u);
    const QString& missing = dialogs.boxes.back().text;
    EXPECT_TRUE(missing.startsWith(
        QStringLiteral("The passwords list could not be saved to %1.\n")
            .arg(QDir::toNativeSeparators(folder_.filePath(QStringLiteral("missing/list.txt"))))))
        << missing.toStdString();
    // The reason in the program's own words, which every language translates.
    EXPECT_TRUE(missing.endsWith(QStringLiteral("cannot create the file: the folder does not exist")))
        << missing.toStdString();
}

TEST_F(ListPageTest, ClosingTheWindowDuringARunEndsTheRunAndKeepsTheSettings) {
    TfrmMain& w = OpenList(100000);
    Ui(w).edtPswListCount->setText(QStringLiteral("100000"));
    // Closes the window from inside its own run. The run has to notice this at the same step,
    // hence the 100 lines checked below.
    AtFirstProgressStep([&] { w.close(); });
    Press(Ui(w).btnGenerateList);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.generator()->Running());
    EXPECT_EQ(Ui(w).memPasswordsList->LineCount(), 100);
    // close() has merely hidden the window, so its state could still be examined above; destroying
    // it comes before the settings file is read.
    window_.reset();
    EXPECT_EQ(IniValue(QStringLiteral("LIST"), QStringLiteral("Count")), QStringLiteral("100000"));
}

// ---- the lines view

class LinesViewTest : public ::testing::Test {
protected:
    // Fills a free-standing view with line0 to line999, far more than fit into 144 pixels, so that
    // scrolling matters. The lines are appended between BeginUpdate and EndUpdate as one change.
    void SetUp() override {
        view.resize(256, 144);
        view.setStatusTip(QStringLiteral("Resulting passwords list"));
        view.BeginUpdate();
        for (int i = 0; i < 1000; ++i) view.Append(FromQ(QStringLiteral("line%1").arg(i)));
        view.EndUpdate();
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QPoint AtLine(int line) const { return QPoint(10, line * view.LineHeight() + view.LineHeight() / 2); }
    TLinesView view{nullptr};
};

TEST_F(LinesViewTest, ClickShiftClickAndDragSelectWholeLines) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, AtLine(1));
    EXPECT_EQ(view.SelectedText(), QStringLiteral("line1"));
    // Extends from the line clicked before, which stays the fixed end of the selection.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, AtLine(3));
    EXPECT_EQ(view.SelectedText(), QStringLiteral("line1\nline2\nline3"));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("line1\nline2\nline3"));

    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, AtLine(4));
    QMouseEvent move(QEvent::MouseMove, AtLine(2), view.viewport()->mapToGlobal(AtLine(2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, AtLine(2));
    EXPECT_EQ(view.SelectedText(), QStringLiteral("line2\nline3\nline4"));
}

TEST_F(LinesViewTest, KeyboardMovesScrollsAndSelects) {
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.CaretLine(), 999);
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    // Moving without Shift leaves a caret and no selection; the Shift+Up below then selects from
    // the caret line, 999, to 998.
    EXPECT_FALSE(view.HasSelection());
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(view.SelectedText(), QStringLiteral("line998\nline999"));
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.TopLine(), 0);
    EXPECT_FALSE(view.HasSelection());
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.SelectionFirst(), 0);
    EXPECT_EQ(view.SelectionLast(), 999);
    EXPECT_EQ(view.SelectedText(), view.Text());
}

// A page step is the lines that fit whole, in the font of the moment: changed while shown or while hidden.
TEST_F(LinesViewTest, TheScrollBarsFollowTheFontShownOrHidden) {
    // Whole-number division drops a line that shows in part: 100 pixels at 16 a line give 6. As a
    // lambda it measures again at each call, after the font has changed.
    const auto fits = [this] { return view.viewport()->height() / view.LineHeight(); };
    EXPECT_EQ(view.verticalScrollBar()->pageStep(), fits());
    QFont font = view.font();
    for (const int pixels : {30, 12}) {
        SCOPED_TRACE(pixels);
        font.setPixelSize(pixels);
        view.hide();
        view.setFont(font);
        view.show();
        EXPECT_EQ(view.verticalScrollBar()->pageStep(), fits());
        // The largest scroll value is the top line at which the last page is exactly full.
        EXPECT_EQ(view.verticalScrollBar()->maximum(), 1000 - fits());
        // The sizes 30 and 12 are set while the view is hidden, 36 and 18 while it is shown.
        font.setPixelSize(pixels + 6);
        view.setFont(font);
        EXPECT_EQ(view.verticalScrollBar()->pageStep(), fits());
    }
}

TEST_F(LinesViewTest, ContextMenuOffersCopyAndSelectAll) {
    view.SetMenuTexts(QStringLiteral("Copier"), QStringLiteral("Tout sélectionner"));
    // The caller owns the menu, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(view.CreateContextMenu());
    QStringList texts;
    std::vector<bool> enabled;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) {
            texts << action->text();
            enabled.push_back(action->isEnabled());
        }
    EXPECT_EQ(texts, (QStringList{"Copier", "Tout sélectionner"}));
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));  // nothing selected to copy yet
    menu->actions().back()->trigger();
    EXPECT_EQ(view.SelectionLast(), 999);
    // The menu is made anew, because its entries were enabled or greyed according to the selection
    // at the time it was created.
    std::unique_ptr<QMenu> again(view.CreateContextMenu());
    ASSERT_TRUE(again->actions().front()->isEnabled());
    again->actions().front()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), view.Text());
}

TEST_F(LinesViewTest, AssistiveTechnologyReadsTheLinesAsReadOnlyText) {
    // The interface belongs to Qt's accessibility cache and must not be deleted here.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_TRUE(face->state().readOnly);
    EXPECT_TRUE(face->state().focusable);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Resulting passwords list"));
    EXPECT_TRUE(face->text(QAccessible::Value).startsWith(QStringLiteral("line0\nline1\n")));
    QAccessibleTextInterface* text = face->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), view.Text().size());
    // "line0" and its line feed take offsets 0 to 5, so line1 starts at 6; line2 ends before 17.
    // The end offset is exclusive.
    EXPECT_EQ(text->text(6, 17), QStringLiteral("line1\nline2"));
    // Offsets 7 and 13 fall inside line1 (6 to 10) and line2 (12 to 16). The view selects whole
    // lines, so the range widens and reads back as 6 to 17.
    text->setSelection(0, 7, 13);  // within line1 and into line2
    EXPECT_EQ(view.SelectedText(), QStringLiteral("line1\nline2"));
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(6, 17));
}

}  // namespace
}  // namespace kw::test
