/*
 * Drives the main window through its controls and compares what they show, the status bar, the
 * recorded message boxes and the settings file. Most tests open a window, change something, and
 * close and destroy it before reading the file, because the destructor writes it; some open a
 * second window on the same file to see what comes back. Message boxes are answered by a fake
 * whose list of boxes grows over a test, so counts are cumulative unless it is cleared. Further
 * tests cover the drawing of page rows, hint placement, and errors from the random source or an
 * event handler.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QtMath>

#include "WindowFixture.h"
#include "support/Error.h"
#include "support/RandomSource.h"
#include "ui/KwApplication.h"
#include "ui/LinesView.h"
#include "ui/MyHintWindow.h"
#include "ui/PageLayout.h"
#include "ui/PageList.h"
#include "ui/QtText.h"

namespace kw::test {
namespace {

// Types a text into a box and leaves it for another control, as a user does.
void TypeAndLeave(QComboBox* box, const QString& text, QWidget* next) {
    // The box gets the focus first, since it can lose the focus to `next` just when it has it, and
    // leaving the box is what starts the check of its text. Processing events at the end lets
    // anything posted on the way run before the caller looks.
    box->setFocus(Qt::TabFocusReason);
    box->setEditText(text);
    next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Asks for visibility relative to the window, so the answer also holds while the window itself is
// hidden. It gives the first match, or null when no page is shown. The const_cast is needed
// because isVisibleTo takes a non-const pointer.
QWidget* VisiblePage(const TfrmMain& w) {
    for (QWidget* page : {Ui(w).pnlSimple, Ui(w).pnlPattern, Ui(w).pnlPronounceable, Ui(w).pnlPassphrase,
                          Ui(w).pnlSite, Ui(w).pnlList, Ui(w).pnlSettings, Ui(w).pnlAbout})
        if (page->isVisibleTo(const_cast<TfrmMain*>(&w))) return page;
    return nullptr;
}

// Covers a path without an extension, one with ".exe", and one whose dot is in the folder name. In
// the last, cutting at the last dot of the whole path would give "/opt/k.ini", so just the file
// name may be looked at.
TEST(IniPath, ReplacesTheExtensionOfTheExecutable) {
    EXPECT_EQ(TfrmMain::IniPathFor(QStringLiteral("/opt/kw/keywright")),
              QStringLiteral("/opt/kw/keywright.ini"));
    EXPECT_EQ(TfrmMain::IniPathFor(QStringLiteral("/opt/kw/Keywright.exe")),
              QStringLiteral("/opt/kw/Keywright.ini"));
    EXPECT_EQ(TfrmMain::IniPathFor(QStringLiteral("/opt/k.w/keywright")),
              QStringLiteral("/opt/k.w/keywright.ini"));
}

TEST_F(WindowTest, FirstStartWithoutSettingsFile) {
    TfrmMain& w = Open();
    EXPECT_EQ(w.SelectedPage(), TfrmMain::PageSimple);
    EXPECT_EQ(VisiblePage(w), Ui(w).pnlSimple);
    EXPECT_EQ(Ui(w).gbxPassword->parentWidget(), Ui(w).pnlSimple);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Ui(w).chkStayOnTop->isChecked());
    EXPECT_FALSE(Ui(w).chkClearClipboardOnExit->isChecked());
    EXPECT_EQ(Ui(w).cbxSimplePasswordLength->currentText(), QStringLiteral("8"));
    EXPECT_EQ(Ui(w).cbxPronounPasswordLength->currentText(), QStringLiteral("8"));
    for (QCheckBox* box : {Ui(w).chkUseLowCase, Ui(w).chkUseUpCase, Ui(w).chkUseDigits, Ui(w).chkUseSpecial})
        EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(Ui(w).chkExcludeSymbolsSimple->isChecked());
    // The default exclusion text is there from the start, but the box stays disabled until its
    // check box is set.
    EXPECT_FALSE(Ui(w).edtExcludeSymbolsSimple->isEnabled());
    EXPECT_EQ(Ui(w).edtExcludeSymbolsSimple->text(), QStringLiteral("!i0Oo1l|.,'`"));
    EXPECT_TRUE(Ui(w).radLowerCase->isChecked());
    EXPECT_FALSE(Ui(w).chkUseSubstitution->isChecked());
    EXPECT_TRUE(Ui(w).radSubstitutionSingle->isChecked());
    EXPECT_FALSE(Ui(w).radSubstitutionSingle->isEnabled());
    EXPECT_EQ(Ui(w).cbxPswListProfile->currentIndex(), 0);
    EXPECT_EQ(Ui(w).edtPswListCount->text(), QStringLiteral("25"));
    // The Pattern page starts on the built-in profile.
    ASSERT_EQ(Ui(w).cbxPatternProfile->count(), 1);
    EXPECT_EQ(Ui(w).cbxPatternProfile->currentText(), QStringLiteral("<...>"));
    EXPECT_EQ(Ui(w).edtPattern->text(), QString());
    EXPECT_TRUE(Ui(w).chkShuffle->isChecked());
    EXPECT_FALSE(Ui(w).chkExcludeSymbolsPattern->isChecked());
    EXPECT_EQ(Ui(w).edtExcludeSymbolsPattern->text(), QStringLiteral("!i0Oo1l|.,'`"));
    EXPECT_NE(w.generator(), nullptr);
    // No settings file at all is a normal first start and brings no warning, unlike a file that
    // exists and cannot be read.
    EXPECT_TRUE(dialogs.boxes.empty());
    // Centred on the desktop.
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    // The virtual geometry spans all screens of the desktop, so with several of them the window is
    // centred on the whole and not on the primary one.
    EXPECT_NEAR(w.frameGeometry().center().x(), screen.center().x(), 4);
    EXPECT_NEAR(w.frameGeometry().center().y(), screen.center().y(), 16);

    CloseAndDestroy();
    // Closing writes the defaults too, though nobody changed them and no file was there before.
    EXPECT_EQ(IniValue(QStringLiteral("MAIN"), QStringLiteral("StayOnTop")), QStringLiteral("1"));
    EXPECT_EQ(IniValue(QStringLiteral("MAIN"), QStringLiteral("Language")), QStringLiteral("1033"));
}

TEST_F(WindowTest, FrameHasTheDescribedGeometry) {
    TfrmMain& w = Open();
    // The height is made up of the 312 pixels of a page and the 18 of the status bar, both checked
    // below.
    EXPECT_EQ(w.size(), QSize(TfrmMain::ClientWidth, 330));
    EXPECT_EQ(Ui(w).StatusBar->height(), 18);
    EXPECT_EQ(Ui(w).lvPages->width(), 133);
    EXPECT_EQ(Ui(w).lvPages->visualItemRect(Ui(w).lvPages->item(0)).height(), TPageList::RowHeight);
    for (QWidget* page : {Ui(w).pnlSimple, Ui(w).pnlPattern, Ui(w).pnlPronounceable, Ui(w).pnlPassphrase,
                          Ui(w).pnlSite, Ui(w).pnlList, Ui(w).pnlSettings, Ui(w).pnlAbout}) {
        EXPECT_EQ(page->size(), QSize(280, 312));
        // right() is the last pixel inside the list, so adding 1 gives the first one past it, and
        // 3 more are the gap. For a list 133 wide at x = 0 the page starts at 136.
        EXPECT_EQ(page->x(), Ui(w).lvPages->geometry().right() + 1 + 3);
        EXPECT_LE(page->geometry().right(), w.centralWidget()->width() - 1);
    }
    for (QLabel* header :
         {Ui(w).pnlSimpleDescr, Ui(w).pnlPatternDescr, Ui(w).pnlPronounceableDescr, Ui(w).pnlPassphraseDescr,
          Ui(w).pnlSiteDescr, Ui(w).pnlListDescr, Ui(w).pnlSettingsDescr}) {
        EXPECT_EQ(header->height(), 22);
        EXPECT_EQ(header->palette().color(QPalette::Window), QColor(127, 127, 127));
        EXPECT_EQ(header->palette().color(QPalette::WindowText), QColor(240, 240, 240));
    }
    EXPECT_EQ(Ui(w).edtPassword->width(), 256);
    EXPECT_EQ(Ui(w).btnGenerate->size(), QSize(136, 27));
    EXPECT_EQ(Ui(w).btnCopyPasswordToClipboard->size(), QSize(28, 27));
    EXPECT_EQ(Ui(w).cbxPatternProfile->width(), 211);
    EXPECT_EQ(Ui(w).memPasswordsList->size(), QSize(256, 144));
    // Each box sits 6 pixels right of its label.
    for (auto [label, box] : std::initializer_list<std::pair<QLabel*, QWidget*>>{
             {Ui(w).lblSimplePasswordLength, Ui(w).cbxSimplePasswordLength},
             {Ui(w).lblPronounPasswordLength, Ui(w).cbxPronounPasswordLength},
             {Ui(w).lblPassphraseWords, Ui(w).cbxPassphraseWords},
             {Ui(w).lblPassphraseSeparator, Ui(w).edtPassphraseSeparator},
             {Ui(w).lblClearClipboardDelay, Ui(w).edtClearClipboardDelay}})
        EXPECT_EQ(box->x(), label->x() + label->width() + 6);
    // Eight pages fit the list without a scroll bar.
    EXPECT_EQ(Ui(w).lvPages->count(), 8);
    EXPECT_FALSE(Ui(w).lvPages->verticalScrollBar()->isVisible());
}

// Goes through all child widgets and picks out those a user operates, so a control added later
// without a hint fails here without being listed.
TEST_F(WindowTest, EveryControlHintsInTheStatusBarOnly) {
    TfrmMain& w = Open();
    const auto controls = w.findChildren<QWidget*>();
    int checked = 0;
    for (QWidget* control : controls) {
        // Line edits that are the inner editors of combo boxes and spin boxes are left out: the
        // hint belongs to the outer control, which is checked itself.
        const bool isControl =
            qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
            qobject_cast<TLinesView*>(control) ||
            (qobject_cast<QLineEdit*>(control) && !qobject_cast<QComboBox*>(control->parent()) &&
             !qobject_cast<QAbstractSpinBox*>(control->parent())) ||
            qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QPlainTextEdit*>(control);
        if (!isControl) continue;
        ++checked;
        EXPECT_FALSE(control->statusTip().isEmpty()) << control->metaObject()->className();
        EXPECT_TRUE(control->toolTip().isEmpty());
    }
    // Guards against a filter that matches too little, in which case the checks in the loop would
    // pass without having looked at much.
    EXPECT_GT(checked, 30);
    // The pointer entering a control puts its hint into the status bar; leaving clears it.
    QEvent enter(QEvent::Enter);
    // QWidget answers an Enter event by sending its status tip on, and a Leave event by clearing
    // it, so the two events stand in for a moving pointer.
    QApplication::sendEvent(Ui(w).chkUseDigits, &enter);
    EXPECT_EQ(Ui(w).StatusBar->currentMessage(), QStringLiteral("Allow digits entries into password"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Ui(w).chkUseDigits, &leave);
    EXPECT_EQ(Ui(w).StatusBar->currentMessage(), QString());
}

TEST_F(WindowTest, SettingsFromAFileReachTheControls) {
    WriteIniFromFixture("applied.ini");
    TfrmMain& w = Open();
    // The stored position wins over the centring that a first start uses.
    EXPECT_EQ(w.pos(), QPoint(40, 30));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Ui(w).chkClearClipboardOnExit->isChecked());
    EXPECT_EQ(Ui(w).cbxSimplePasswordLength->currentText(), QStringLiteral("12"));
    EXPECT_TRUE(Ui(w).chkUseLowCase->isChecked());
    EXPECT_FALSE(Ui(w).chkUseUpCase->isChecked());
    EXPECT_TRUE(Ui(w).chkUseDigits->isChecked());
    EXPECT_FALSE(Ui(w).chkUseSpecial->isChecked());
    EXPECT_TRUE(Ui(w).chkExcludeSymbolsSimple->isChecked());
    // The exclusion box and its reset button are enabled because the stored check mark is set, not
    // by a click.
    EXPECT_TRUE(Ui(w).edtExcludeSymbolsSimple->isEnabled());
    EXPECT_TRUE(Ui(w).btnSimpleDefaultExclusive->isEnabled());
    EXPECT_EQ(Ui(w).edtExcludeSymbolsSimple->text(), QStringLiteral("abc"));
    EXPECT_EQ(Ui(w).cbxPronounPasswordLength->currentText(), QStringLiteral("20"));
    EXPECT_TRUE(Ui(w).radMixedCase->isChecked());
    EXPECT_TRUE(Ui(w).chkUseSubstitution->isChecked());
    EXPECT_TRUE(Ui(w).radSubstitutionMulti->isEnabled());
    EXPECT_TRUE(Ui(w).radSubstitutionMulti->isChecked());
    // The two substitution buttons exclude each other, so the stored choice has to clear the
    // default one.
    EXPECT_FALSE(Ui(w).radSubstitutionSingle->isChecked());
    EXPECT_EQ(Ui(w).cbxPswListProfile->currentIndex(), 4);  // stored 7 is beyond the five methods
    EXPECT_EQ(Ui(w).edtPswListCount->text(), QStringLiteral("40"));
    // Profiles sorted without regard to case, the repeated name dropped; the page shows the built-in one.
    ASSERT_EQ(Ui(w).cbxPatternProfile->count(), 3);
    EXPECT_EQ(Ui(w).cbxPatternProfile->itemText(0), QStringLiteral("<...>"));
    EXPECT_EQ(Ui(w).cbxPatternProfile->itemText(1), QStringLiteral("alpha"));
    EXPECT_EQ(Ui(w).cbxPatternProfile->itemText(2), QStringLiteral("Zeta"));
    EXPECT_EQ(Ui(w).edtPattern->text(), QString());
    // Picking a row loads it.
    Ui(w).cbxPatternProfile->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user. The
    // signal is sent by hand to make the page load the profile.
    emit Ui(w).cbxPatternProfile->activated(2);
    EXPECT_EQ(Ui(w).edtPattern->text(), QStringLiteral("d[4]"));
    EXPECT_FALSE(Ui(w).chkShuffle->isChecked());
    EXPECT_TRUE(Ui(w).chkExcludeSymbolsPattern->isChecked());
    EXPECT_TRUE(Ui(w).edtExcludeSymbolsPattern->isEnabled());
    EXPECT_EQ(Ui(w).edtExcludeSymbolsPattern->text(), QStringLiteral("xyz"));
    EXPECT_TRUE(dialogs.boxes.empty());

    CloseAndDestroy();
    // The profiles are numbered in sorted order from 1, without the built-in row and without the
    // dropped repeat. That leaves two, so the third section must not be in the file.
    EXPECT_EQ(IniValue(QStringLiteral("PATTERN1"), QStringLiteral("Name")), QStringLiteral("alpha"));
    EXPECT_EQ(IniValue(QStringLiteral("PATTERN2"), QStringLiteral("Name")), QStringLiteral("Zeta"));
    EXPECT_EQ(IniValue(QStringLiteral("PATTERN3"), QStringLiteral("Name")), QStringLiteral("<absent>"));
}

TEST_F(WindowTest, PagesSwitchAndThePasswordBoxMoves) {
    TfrmMain& w = Open();
    // Makes a password on the Simple page before switching, so the loop can tell a page that keeps
    // its own password from one that takes over another's.
    Ui(w).btnGenerate->click();
    const QString kept = Ui(w).edtPassword->text();
    ASSERT_FALSE(kept.isEmpty());
    QWidget* const pages[] = {Ui(w).pnlSimple, Ui(w).pnlPattern, Ui(w).pnlPronounceable, Ui(w).pnlPassphrase,
                              Ui(w).pnlSite,   Ui(w).pnlList,    Ui(w).pnlSettings,      Ui(w).pnlAbout};
    // A row number is also the page number, and `pages` is written in the same order; a page
    // inserted in one of them has to go into the other as well.
    for (int row = 0; row < TfrmMain::PageCount; ++row) {
        QTest::mouseClick(Ui(w).lvPages->viewport(), Qt::LeftButton, {},
                          Ui(w).lvPages->visualItemRect(Ui(w).lvPages->item(row)).center());
        EXPECT_EQ(w.SelectedPage(), row);
        EXPECT_EQ(VisiblePage(w), pages[row]) << row;
        // The password box is one widget that is given to the page being shown. On the pages after
        // LastPasswordPage it has to be out of sight altogether.
        EXPECT_EQ(Ui(w).gbxPassword->isVisibleTo(&w), row <= TfrmMain::LastPasswordPage) << row;
        if (row <= TfrmMain::LastPasswordPage) {
            EXPECT_EQ(Ui(w).gbxPassword->parentWidget(), pages[row]);
            // Each password page shows its own last password: the one made on Simple stays there.
            EXPECT_EQ(Ui(w).edtPassword->text(), row == TfrmMain::PageSimple ? kept : QString()) << row;
        }
    }
    // Empty space below the rows keeps the page.
    QTest::mouseClick(Ui(w).lvPages->viewport(), Qt::LeftButton, {},
                      QPoint(20, Ui(w).lvPages->viewport()->height() - 5));
    // The last page of the loop is still shown and its row still marked: a click that hits no row
    // must not clear the selection.
    EXPECT_EQ(VisiblePage(w), Ui(w).pnlAbout);
    EXPECT_TRUE(Ui(w).lvPages->item(TfrmMain::PageAbout)->isSelected());
    // Arrow keys switch like clicks.
    Ui(w).lvPages->setFocus();
    // About is the last of the eight rows, so Up leads to the one before it, Settings.
    QTest::keyClick(Ui(w).lvPages, Qt::Key_Up);
    EXPECT_EQ(VisiblePage(w), Ui(w).pnlSettings);
    QTest::keyClick(Ui(w).lvPages, Qt::Key_Home);
    EXPECT_EQ(VisiblePage(w), Ui(w).pnlSimple);
    // A disabled list (a list run) does not switch.
    w.SetPageListEnabled(false);
    // Qt delivers no mouse input to a disabled widget, so the row under the pointer stays
    // unselected and the page from the Home key remains.
    QTest::mouseClick(Ui(w).lvPages->viewport(), Qt::LeftButton, {},
                      Ui(w).lvPages->visualItemRect(Ui(w).lvPages->item(2)).center());
    EXPECT_EQ(VisiblePage(w), Ui(w).pnlSimple);
}

TEST_F(WindowTest, AboutPageShowsTheVersionAndTheCredits) {
    TfrmMain& w = Open();
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageAbout);
    EXPECT_EQ(Ui(w).lblAppVersion->text(), QStringLiteral("Version: 1.0.5.0"));
    // The line is put together from two built-in strings with a space between them. Comparing with
    // the same strings keeps the names out of the test.
    EXPECT_EQ(Ui(w).lblCopyright->text(), ToQ(BuiltInString(7) + u" " + BuiltInString(5)));
    EXPECT_TRUE(Ui(w).lblAuthorEmail->text().contains(QStringLiteral("mailto:")));
    EXPECT_TRUE(Ui(w).lblIconsAuthor->text().endsWith(ToQ(BuiltInString(6))));
    // The version sits over the banner's lower right: right edge 268, top 46.
    EXPECT_EQ(Ui(w).lblAppVersion->geometry().right() + 1, 268);
    EXPECT_EQ(Ui(w).lblAppVersion->y(), 46);
}

TEST_F(WindowTest, PageRowsAreDrawnByTheProgram) {
    TfrmMain& w = Open();
    // The picture is in device pixels, while the rectangles below are in logical ones.
    const QImage image = Ui(w).lvPages->viewport()->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    // Converts a logical position into one in the picture: at a scale of 1.5, (10, 20) is read at
    // (15, 30).
    auto pixel = [&](int x, int y) { return QColor(image.pixel(int(x * scale), int(y * scale))); };
    const QRect selected = Ui(w).lvPages->visualItemRect(Ui(w).lvPages->item(0));
    const QRect other = Ui(w).lvPages->visualItemRect(Ui(w).lvPages->item(1));
    EXPECT_EQ(selected.height(), 28);
    // Read 3 pixels from the right edge, inside the outline and away from the icon and the start
    // of the text. The colour is the program's own, so it does not change with the desktop's
    // style.
    EXPECT_EQ(pixel(selected.right() - 3, selected.center().y()), QColor(214, 235, 255));  // fill
    EXPECT_EQ(pixel(selected.left(), selected.center().y()), QColor(51, 153, 255));        // outline
    EXPECT_EQ(pixel(selected.right() - 3, selected.top()), QColor(51, 153, 255));
    // A row that is not selected shows the plain background of the list.
    EXPECT_EQ(pixel(other.right() - 3, other.center().y()), Ui(w).lvPages->palette().color(QPalette::Base));
    // The icon sits 4 pixels in, vertically centred: its pixels differ from the fill there.
    bool iconDrawn = false;
    // A 16 pixel icon in a row of 28 leaves 6 above and below, which gives the range from top + 6
    // to top + 21. One pixel that differs from the fill is enough, so the check does not depend on
    // the picture itself.
    for (int x = 4; x < 20; ++x)
        for (int y = selected.top() + 6; y < selected.top() + 22; ++y)
            iconDrawn = iconDrawn || pixel(x, y) != QColor(214, 235, 255);
    EXPECT_TRUE(iconDrawn);
    // Between the outline at 0 and the icon at 4 the fill has to be seen, so the icon does not
    // start too early.
    EXPECT_EQ(pixel(2, selected.center().y()), QColor(214, 235, 255));
}

// The longest length, and one more, as typed.
const std::string LongestLength = std::to_string(MaxPasswordLength);
// Both strings are namespace constants because LengthCase holds bare character pointers: they have
// to live as long as the parameters do, and to be defined above the instantiation that takes their
// c_str().
const std::string BeyondLongestLength = std::to_string(MaxPasswordLength + 1);

// One text typed into a length box. `shown` is what the box and the file hold afterwards; where
// `warned` is true it is not used, because the stored length comes back instead.
struct LengthCase {
    const char* typed;
    const char* shown;
    bool warned;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to name the case in its
// output; without it the structure would be printed as raw bytes.
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << "typed \"" << c.typed << "\"";
}

// Takes the parameter through WithParamInterface, as WindowTest already derives from the
// GoogleTest base class and TestWithParam would bring in a second one.
class LengthCheckTest : public WindowTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(LengthCheckTest, LeavingTheBoxChecksTheLength) {
    // The two stored lengths differ, so a box that fell back to the other one's value would be
    // noticed.
    WriteIni(QStringLiteral("[SIMPLE]\r\nLenght=16\r\n[PRONOUNCEABLE]\r\nLenght=10\r\n"));
    TfrmMain& w = Open();
    const LengthCase c = GetParam();
    for (auto [box, stored] :
         {std::pair{Ui(w).cbxSimplePasswordLength, "16"}, std::pair{Ui(w).cbxPronounPasswordLength, "10"}}) {
        // Cleared for each box, so the count below belongs to this one alone.
        dialogs.boxes.clear();
        TypeAndLeave(box, QString::fromLatin1(c.typed), Ui(w).chkUseLowCase);
        // A refused text goes back to the stored length, and an accepted one is rewritten as a
        // plain number: "0012" becomes "12".
        EXPECT_EQ(box->currentText(), QString::fromLatin1(c.warned ? stored : c.shown));
        ASSERT_EQ(dialogs.boxes.size(), c.warned ? 1u : 0u) << c.typed;
        if (c.warned) {
            EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("warning"));
            EXPECT_EQ(
                dialogs.boxes[0].text,
                QStringLiteral("The password length must be specified as an integer in range from 1 to %1.")
                    .arg(MaxPasswordLength));
            EXPECT_EQ(dialogs.boxes[0].caption, QStringLiteral("Error"));
        }
    }
    CloseAndDestroy();
    // A refused text must not reach the file either, so the old length is expected there.
    EXPECT_EQ(IniValue(QStringLiteral("SIMPLE"), QStringLiteral("Lenght")),
              QString::fromLatin1(c.warned ? "16" : c.shown));
    EXPECT_EQ(IniValue(QStringLiteral("PRONOUNCEABLE"), QStringLiteral("Lenght")),
              QString::fromLatin1(c.warned ? "10" : c.shown));
}

// Covers both sides of each limit: 0 and 1 at the lower end, the longest length and one more at
// the upper. Text without digits and an empty box are refused in the same way.
INSTANTIATE_TEST_SUITE_P(Lengths, LengthCheckTest,
                         ::testing::Values(LengthCase{"0", "", true},
                                           LengthCase{BeyondLongestLength.c_str(), "", true},
                                           LengthCase{"abc", "", true}, LengthCase{"", "", true},
                                           LengthCase{"0012", "12", false}, LengthCase{"1", "1", false},
                                           LengthCase{LongestLength.c_str(), LongestLength.c_str(), false}));

TEST_F(WindowTest, OptionsAreStoredTheMomentTheyChange) {
    TfrmMain& w = Open();
    // click() acts as a user's click and emits the signals that store the option, whereas
    // setChecked would leave out clicked.
    Ui(w).chkUseUpCase->click();
    Ui(w).chkExcludeSymbolsSimple->click();
    // The exclusion box has to be enabled before a user could type into it.
    EXPECT_TRUE(Ui(w).edtExcludeSymbolsSimple->isEnabled());
    Ui(w).edtExcludeSymbolsSimple->setText(QStringLiteral("xyz"));
    Ui(w).radUpperCase->click();
    Ui(w).chkUseSubstitution->click();
    EXPECT_TRUE(Ui(w).radSubstitutionMulti->isEnabled());
    Ui(w).radSubstitutionMulti->click();
    CloseAndDestroy();
    // Section, key and expected value. LowCase was not touched and is listed to show that changing
    // its neighbour left it at 1.
    const char* expected[][3] = {{"SIMPLE", "UpCase", "0"},           {"SIMPLE", "LowCase", "1"},
                                 {"SIMPLE", "Exclude", "1"},          {"SIMPLE", "ExclSymbols", "xyz"},
                                 {"PRONOUNCEABLE", "SymbCase", "1"},  {"PRONOUNCEABLE", "UseSubst", "1"},
                                 {"PRONOUNCEABLE", "MultiSubst", "1"}};
    for (const auto& e : expected)
        EXPECT_EQ(IniValue(QLatin1String(e[0]), QLatin1String(e[1])), QLatin1String(e[2])) << e[1];
}

TEST_F(WindowTest, MovingTheWindowStoresItsPosition) {
    TfrmMain& w = Open();
    w.move(57, 44);
    // Lets the move reach the window, which takes its position from there, before it is closed.
    QApplication::processEvents();
    CloseAndDestroy();
    EXPECT_EQ(IniValue(QStringLiteral("MAIN"), QStringLiteral("Left")), QStringLiteral("57"));
    EXPECT_EQ(IniValue(QStringLiteral("MAIN"), QStringLiteral("Top")), QStringLiteral("44"));
    Open();
    // A second window reads the file written by the first and opens in the same place.
    EXPECT_EQ(window_->pos(), QPoint(57, 44));
}

TEST_F(WindowTest, ResetButtonsPutTheDefaultExclusionBack) {
    TfrmMain& w = Open();
    // The check box comes first because the reset button is disabled without it, and click() on a
    // disabled button does nothing.
    Ui(w).chkExcludeSymbolsSimple->click();
    Ui(w).edtExcludeSymbolsSimple->setText(QStringLiteral("q"));
    Ui(w).btnSimpleDefaultExclusive->click();
    EXPECT_EQ(Ui(w).edtExcludeSymbolsSimple->text(), QStringLiteral("!i0Oo1l|.,'`"));
    Ui(w).chkExcludeSymbolsPattern->click();
    Ui(w).edtExcludeSymbolsPattern->setText(QStringLiteral("q"));
    Ui(w).btnPatternDefaultExclusive->click();
    EXPECT_EQ(Ui(w).edtExcludeSymbolsPattern->text(), QStringLiteral("!i0Oo1l|.,'`"));
    // The substitution buttons grey out but keep their state.
    Ui(w).chkUseSubstitution->click();
    Ui(w).radSubstitutionMulti->click();
    Ui(w).chkUseSubstitution->click();
    // The second click on the check box has switched substitution off again; the choice between
    // single and multiple must outlast that, ready for the next time.
    EXPECT_FALSE(Ui(w).radSubstitutionMulti->isEnabled());
    EXPECT_TRUE(Ui(w).radSubstitutionMulti->isChecked());
}

TEST_F(WindowTest, GenerateAndCopy) {
    TfrmMain& w = Open();
    Ui(w).btnGenerate->click();
    // Eight is the default length of a first start.
    EXPECT_EQ(Ui(w).edtPassword->text().size(), 8);
    Ui(w).btnCopyPasswordToClipboard->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Ui(w).edtPassword->text());
    // No class checked: an empty password and no message.
    for (QCheckBox* box : {Ui(w).chkUseLowCase, Ui(w).chkUseUpCase, Ui(w).chkUseDigits, Ui(w).chkUseSpecial})
        box->click();
    Ui(w).btnGenerate->click();
    // The password of the first press has to go: leaving it would look like the result of the
    // second.
    EXPECT_EQ(Ui(w).edtPassword->text(), QString());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(WindowTest, ProfileSaveOverwriteAndDelete) {
    TfrmMain& w = Open();
    // Types a name and presses Save. It goes through the text of the box and not through a row, so
    // it works for names that are in the list and for new ones.
    auto save = [&](const QString& name) {
        Ui(w).cbxPatternProfile->setEditText(name);
        Ui(w).btnSaveProfile->click();
    };
    auto remove = [&](const QString& name) {
        Ui(w).cbxPatternProfile->setEditText(name);
        Ui(w).btnDeleteProfile->click();
    };
    // Gives an empty box when none has been shown, so a missing message fails the comparison
    // instead of reading the end of an empty list.
    auto lastBox = [&] { return dialogs.boxes.empty() ? FakeDialogs::Box{} : dialogs.boxes.back(); };

    // Refused names.
    save(QStringLiteral("   "));
    // The name is judged after trimming, so three spaces count as empty.
    EXPECT_EQ(lastBox().text, QStringLiteral("Pattern profile name can't be empty."));
    save(QStringLiteral("<...>"));
    EXPECT_EQ(lastBox().text,
              QStringLiteral("Can't modify the built-in default profile.\nPlease rename it before saving."));
    remove(QStringLiteral("<...>"));
    EXPECT_EQ(lastBox().text, QStringLiteral("Can't delete the built-in default profile."));
    EXPECT_EQ(lastBox().caption, QStringLiteral("Error"));
    // Each of the three refusals has shown one box. The saves that follow must add none, which the
    // same count checks again.
    ASSERT_EQ(dialogs.boxes.size(), 3u);

    // New profiles sort in after the built-in row; names keep their case and are saved trimmed.
    Ui(w).edtPattern->setText(QStringLiteral("A[2]d[6]"));
    save(QStringLiteral("Work"));
    // "Work" and "work" are two profiles: names are sorted without regard to case but told apart
    // by it. With "bank" and the built-in row that makes four.
    save(QStringLiteral("work"));
    save(QStringLiteral(" bank "));
    EXPECT_EQ(dialogs.boxes.size(), 3u);
    ASSERT_EQ(Ui(w).cbxPatternProfile->count(), 4);
    EXPECT_EQ(Ui(w).cbxPatternProfile->itemText(0), QStringLiteral("<...>"));
    EXPECT_EQ(Ui(w).cbxPatternProfile->itemText(1), QStringLiteral("bank"));
    EXPECT_EQ(Ui(w).cbxPatternProfile->currentText(), QStringLiteral(" bank "));  // the typed text stays

    // Overwrite: Cancel keeps the profile, OK takes the page's values.
    const int row = Ui(w).cbxPatternProfile->findText(QStringLiteral("Work"));
    Ui(w).edtPattern->setText(QStringLiteral("d[10]"));
    // Queues the reply to the next question, false standing for Cancel and true for OK.
    dialogs.answers = {false};
    save(QStringLiteral("Work"));
    EXPECT_EQ(lastBox().kind, QStringLiteral("question"));
    EXPECT_EQ(lastBox().text, QStringLiteral("Overwrite existing profile 'Work'?"));
    EXPECT_EQ(lastBox().caption, QStringLiteral("Confirmation"));
    // The page already showed "d[10]", so the old pattern proves that Cancel left the stored
    // profile alone.
    EXPECT_EQ(w.ProfileAt(row)->pattern, u"A[2]d[6]");
    dialogs.answers = {true};
    save(QStringLiteral("Work"));
    EXPECT_EQ(w.ProfileAt(row)->pattern, u"d[10]");
    EXPECT_EQ(Ui(w).cbxPatternProfile->count(), 4);

    // Delete: an unknown name does nothing; Cancel keeps; OK removes and loads the built-in profile.
    const size_t before = dialogs.boxes.size();
    remove(QStringLiteral("nothing"));
    // No question is asked about a name that is not in the list.
    EXPECT_EQ(dialogs.boxes.size(), before);
    dialogs.answers = {false};
    remove(QStringLiteral("work"));
    // The question names the lower-case profile, and that one alone goes: "Work" is still found in
    // the file at the end.
    EXPECT_EQ(lastBox().text, QStringLiteral("Delete profile 'work'?"));
    EXPECT_EQ(Ui(w).cbxPatternProfile->count(), 4);
    dialogs.answers = {true};
    remove(QStringLiteral("work"));
    EXPECT_EQ(Ui(w).cbxPatternProfile->count(), 3);
    // After deleting, the page falls back to the built-in profile with its empty pattern and the
    // shuffle mark set, so nothing of the deleted one is left on show.
    EXPECT_EQ(Ui(w).cbxPatternProfile->currentIndex(), 0);
    EXPECT_EQ(Ui(w).edtPattern->text(), QString());
    EXPECT_TRUE(Ui(w).chkShuffle->isChecked());

    CloseAndDestroy();
    // What remains is bank with the first pattern and Work with the overwritten one, numbered
    // without a gap although a profile in the list was deleted.
    EXPECT_EQ(IniValue(QStringLiteral("PATTERN1"), QStringLiteral("Pattern")), QStringLiteral("A[2]d[6]"));
    EXPECT_EQ(IniValue(QStringLiteral("PATTERN2"), QStringLiteral("Name")), QStringLiteral("Work"));
    EXPECT_EQ(IniValue(QStringLiteral("PATTERN2"), QStringLiteral("Pattern")), QStringLiteral("d[10]"));
    EXPECT_EQ(IniValue(QStringLiteral("PATTERN3"), QStringLiteral("Name")), QStringLiteral("<absent>"));
}

// A pattern with backslashes is typed, saved as a profile, and chosen again after a restart: it comes back
// as typed, and Generate makes four printable characters from it.
TEST_F(WindowTest, SavedPatternKeepsItsBackslashesOverARestart) {
    const QString pattern = QStringLiteral("A\\nd\\t");  // upper case, literal n, digit, literal t
    {
        TfrmMain& w = Open();
        Ui(w).edtPattern->setText(pattern);
        Ui(w).chkShuffle->setChecked(false);  // keeps the characters in pattern order
        Ui(w).cbxPatternProfile->setEditText(QStringLiteral("Mixed"));
        Ui(w).btnSaveProfile->click();
        CloseAndDestroy();
    }
    TfrmMain& w = Open();
    const int row = Ui(w).cbxPatternProfile->findText(QStringLiteral("Mixed"));
    // Row 0 is the built-in profile, so a saved one is found at 1 or later; -1 would mean that it
    // did not come back.
    ASSERT_GE(row, 1);
    Ui(w).cbxPatternProfile->setCurrentIndex(row);
    // Sent by hand, since choosing a row from code does not emit activated and the pattern would
    // not be loaded.
    emit Ui(w).cbxPatternProfile->activated(row);
    EXPECT_EQ(Ui(w).edtPattern->text(), pattern);
    QTest::mouseClick(Ui(w).lvPages->viewport(), Qt::LeftButton, {},
                      Ui(w).lvPages->visualItemRect(Ui(w).lvPages->item(TfrmMain::PagePattern)).center());
    ASSERT_EQ(w.SelectedPage(), TfrmMain::PagePattern);
    Ui(w).btnGenerate->click();
    const QString password = Ui(w).edtPassword->text();
    ASSERT_EQ(password.size(), 4) << password.toStdString();
    // A backslash sequence turned into a control character on its way through the file would show
    // here: a line feed is 0x0A and a tab 0x09, both below 0x20.
    for (const QChar c : password) EXPECT_GE(c.unicode(), 0x20) << password.toStdString();
    // With shuffling off, the place of a character tells which element of the pattern made it: A
    // gives an upper-case letter, d a digit, and the two escaped letters stand for themselves.
    EXPECT_TRUE(password[0].isUpper());
    EXPECT_EQ(password[1], QLatin1Char('n'));
    EXPECT_TRUE(password[2].isDigit());
    EXPECT_EQ(password[3], QLatin1Char('t'));
    EXPECT_TRUE(dialogs.boxes.empty());
}

// A settings file that exists but cannot be read (here a folder in its place): one warning, and the
// file is left as it was.
TEST_F(WindowTest, UnreadableSettingsFileIsReportedOnceAndKept) {
    // A folder with the name of the file exists but cannot be opened as a file, whichever user
    // runs the test; taking away read permission would not stop an administrator.
    ASSERT_TRUE(QDir().mkpath(IniPath()));
    TfrmMain& w = Open();
    // Gives the window a chance to show what it has posted for after the start, so the count below
    // is complete.
    QApplication::processEvents();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("warning"));
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("The settings file could not be read:\n")));
    EXPECT_TRUE(dialogs.boxes[0].text.contains(IniPath()));
    EXPECT_EQ(Ui(w).edtPattern->text(), QString());
    // Changes a setting, so there is something to write. The folder must still be there after
    // closing, and the failed reading must not lead to a second box.
    Ui(w).chkStayOnTop->click();
    CloseAndDestroy();
    EXPECT_TRUE(QFileInfo(IniPath()).isDir());
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

// A settings file that cannot be written where it is (here its folder is missing, as on a stick that
// takes no new files): the run goes on, it is said once, and nothing is made there.
TEST_F(WindowTest, UnwritableSettingsFileIsReportedOnce) {
    const QDir folder = QFileInfo(IniPath()).dir();
    // The folder "missing" is not created, so neither the file nor anything beside it can be made.
    const QString ini = folder.filePath(QStringLiteral("missing/keywright.ini"));
    TfrmMain& w = Open(ini);
    QApplication::processEvents();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("warning"));
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("The settings file cannot be written:\n")));
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("keywright.ini")));
    Ui(w).btnGenerate->click();
    // The window works on without a settings file to write to.
    EXPECT_FALSE(Ui(w).edtPassword->text().isEmpty());
    CloseAndDestroy();
    // Closing must not create the folder in order to save, and it repeats no warning: the count
    // below is still 1.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(WindowTest, StayOnTopFollowsTheCheckBox) {
    TfrmMain& w = Open();
    ASSERT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    Ui(w).chkStayOnTop->click();
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Looks at the native window as well as the widget, since the flag takes effect on the screen
    // through the former.
    EXPECT_FALSE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    // QWidget hides a window when setWindowFlags changes its flags, so a change made that way
    // without showing it again would fail here.
    EXPECT_TRUE(w.isVisible());
    Ui(w).chkStayOnTop->click();
    EXPECT_TRUE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    Ui(w).chkStayOnTop->click();
    // The third click has left the box unchecked, so 0 is expected in the file in place of the
    // default 1.
    CloseAndDestroy();
    EXPECT_EQ(IniValue(QStringLiteral("MAIN"), QStringLiteral("StayOnTop")), QStringLiteral("0"));
}

TEST_F(WindowTest, PasswordHintOnlyWhenThePasswordDoesNotFit) {
    TfrmMain& w = Open();
    // Whether a password fits is a matter of its width, so the hint has to use the same font as
    // the box.
    EXPECT_EQ(w.hintWindow()->font(), Ui(w).edtPassword->font());
    EXPECT_FALSE(w.PasswordHint().has_value());  // empty box
    Ui(w).edtPassword->setText(QStringLiteral("short"));
    EXPECT_FALSE(w.PasswordHint().has_value());
    // W is among the widest letters, so 64 of them exceed the 256 pixel box in ordinary fonts.
    const QString longPassword(64, QLatin1Char('W'));
    Ui(w).edtPassword->setText(longPassword);
    const auto hint = w.PasswordHint();
    ASSERT_TRUE(hint.has_value());
    EXPECT_EQ(hint->first, longPassword);
    // The position of the box is relative to the group box around it, so it is mapped from there.
    // The hint starts at the left edge of the password box, one box height above it.
    const QPoint expected = Ui(w).gbxPassword->mapToGlobal(
        QPoint(Ui(w).edtPassword->x(), Ui(w).edtPassword->y() - Ui(w).edtPassword->height()));
    EXPECT_EQ(hint->second, expected);
}

TEST_F(WindowTest, PasswordHintShowsAfterEnteringAndHidesOnLeaving) {
    TfrmMain& w = Open();
    // Too long for the box, short enough for the screen: the hint goes where PasswordHint says.
    Ui(w).edtPassword->setText(QString(40, QLatin1Char('W')));
    QEvent enter(QEvent::Enter);
    // Entering starts a delay, so directly afterwards the hint must still be hidden; the wait
    // below gives it up to five seconds.
    QApplication::sendEvent(Ui(w).edtPassword, &enter);
    EXPECT_FALSE(w.hintWindow()->isVisible());  // not before the delay
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.hintWindow()->isVisible(); }, 5000));
    EXPECT_EQ(w.hintWindow()->text(), Ui(w).edtPassword->text());
    // Where PasswordHint says, moved in only as far as the screen's edge asks (fonts differ between
    // systems, so the hint may be wider than the room right of the box).
    const QPoint wanted = w.PasswordHint()->second;
    const QRect usable = w.hintWindow()->screen()->availableGeometry();
    const QRect frame = w.hintWindow()->frameGeometry();
    // Shift needed to bring the hint onto the screen. frame.left() minus x() is the frame's own
    // offset, so both terms use the place the hint would have at `wanted`. With a screen from 0 to
    // 799 and a hint from 500 to 850, the terms are -500 and -51, and the hint moves 51 to the
    // left. The outer max makes the left edge win when the hint is too wide for both.
    const int dx = std::max(usable.left() - (frame.left() - w.hintWindow()->x() + wanted.x()),
                            std::min(0, usable.right() - (frame.right() - w.hintWindow()->x() + wanted.x())));
    EXPECT_EQ(w.hintWindow()->pos(), wanted + QPoint(dx, 0));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Ui(w).edtPassword, &leave);
    // Leaving hides the hint at once, with no delay and no event processing.
    EXPECT_FALSE(w.hintWindow()->isVisible());
}

// The hint of a password wider than the screen wraps and stays on the screen, wherever the window is.
TEST_F(WindowTest, ALongPasswordsHintWrapsWithinTheScreen) {
    TfrmMain& w = Open();
    const QString password(1024, QLatin1Char('W'));
    Ui(w).edtPassword->setText(password);
    const QRect usable = w.screen()->availableGeometry();
    // One place puts the window into the upper left corner, the other lets half of it hang over
    // the right edge, where a hint placed beside the box would leave the screen.
    for (const QPoint corner :
         {usable.topLeft(), QPoint(usable.right() - w.width() / 2, usable.top() + 40)}) {
        w.move(corner);
        QApplication::processEvents();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(Ui(w).edtPassword, &enter);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.hintWindow()->isVisible(); }, 5000));
        const QRect hint = w.hintWindow()->frameGeometry();
        EXPECT_TRUE(usable.contains(hint))
            << hint.x() << "," << hint.y() << " " << hint.width() << "x" << hint.height();
        // At least three text lines high, so the text has really been broken.
        EXPECT_GE(hint.height(), 3 * QFontMetrics(w.hintWindow()->font()).height());  // wrapped
        // The breaks exist in the drawing alone: the text of the hint is the password without
        // added characters.
        EXPECT_EQ(w.hintWindow()->text(), password);
        QEvent leave(QEvent::Leave);
        // Hides the hint again, so the wait of the next round cannot be met by the one still
        // showing.
        QApplication::sendEvent(Ui(w).edtPassword, &leave);
    }
}

// A drop-down list opens on the value its box shows, with rows as tall in an editable box as in a
// pick-only one.
TEST_F(WindowTest, DropDownListsOpenOnTheShownValue) {
    TfrmMain& w = Open();
    Ui(w).lvPages->setCurrentRow(TfrmMain::PagePattern);
    Ui(w).edtPattern->setText(QStringLiteral("d[4]"));
    Ui(w).cbxPatternProfile->setEditText(QStringLiteral("mine"));
    Ui(w).btnSaveProfile->click();
    ASSERT_GE(Ui(w).cbxPatternProfile->findText(QStringLiteral("mine")), 1);
    // Goes back to row 0 and then types the name of another row, so the text of the box and its
    // current index disagree before the list is opened.
    Ui(w).cbxPatternProfile->setCurrentIndex(0);
    Ui(w).cbxPatternProfile->setEditText(QStringLiteral("mine"));
    struct Case {
        QComboBox* box;
        int page;
        QString value;
    };
    // Three editable boxes and a pick-only one, each with the page it is on, because a list can
    // open just on a page that is shown. The values are not the first rows, so a list that opened
    // at the top would fail.
    const Case cases[] = {
        {Ui(w).cbxSimplePasswordLength, TfrmMain::PageSimple, QStringLiteral("16")},
        {Ui(w).cbxPronounPasswordLength, TfrmMain::PagePronounceable, QStringLiteral("128")},
        {Ui(w).cbxPatternProfile, TfrmMain::PagePattern, QStringLiteral("mine")},
        {Ui(w).cbxPswListProfile, TfrmMain::PageList, Ui(w).cbxPswListProfile->itemText(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        Ui(w).lvPages->setCurrentRow(c.page);
        // In an editable box only the text is set, and the row to open on has to be found from it.
        // A pick-only box has no text of its own, so its index is set.
        if (c.box->isEditable())
            c.box->setEditText(c.value);
        else
            c.box->setCurrentIndex(c.box->findText(c.value));
        c.box->showPopup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.box->view()->isVisible(); }, 5000));
        const QModelIndex current = c.box->view()->currentIndex();
        EXPECT_EQ(current.row(), c.box->findText(c.value));
        // The height comes from the shared function for the font in use, and so it is the same
        // rule for both kinds of box.
        EXPECT_EQ(c.box->view()->visualRect(current).height(), DropDownRowHeight(c.box->view()->font()));
        // Closed before the next round, as an open list takes the mouse and keyboard input.
        c.box->hidePopup();
    }
}

// A random source that works until the test breaks it, as a provider failing in mid-run does.
class BreakableSource : public RandomSource {
public:
    // Shares the flag with the test, which can so break a source that the window already owns.
    explicit BreakableSource(std::shared_ptr<bool> broken) : broken_(std::move(broken)) {}
    // Reads the flag at each call, so a change takes effect with the next draw. The bytes are
    // filled in either case; the return value alone reports the failure.
    bool Fill(std::uint8_t* out, std::size_t n) override {
        std::fill(out, out + n, std::uint8_t{7});
        return !*broken_;
    }

private:
    std::shared_ptr<bool> broken_;
};

class ErrorHandlerTest : public WindowTest {
protected:
    // Has to be declared before random_: members are initialised in the order of declaration, and
    // the factory copies this pointer.
    std::shared_ptr<bool> broken = std::make_shared<bool>(false);
    // Outlives TearDown, which closes the windows that may still draw.
    const SeamGuard random_ =
        ReplaceRandomSourceFactory([broken = broken] { return std::make_unique<BreakableSource>(broken); });
};

TEST_F(ErrorHandlerTest, AnErrorInAClickHandlerEndsTheProgramAndKeepsTheSettings) {
    TfrmMain& w = Open();
    Ui(w).cbxSimplePasswordLength->setEditText(QStringLiteral("20"));
    *broken = true;
    // The source broke after the window was opened, so the start succeeded and the failure comes
    // in the handler of this click.
    QTest::mouseClick(Ui(w).btnGenerate, Qt::LeftButton);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("error"));
    // Built-in text 2 in front of the error's own message.
    EXPECT_EQ(dialogs.boxes[0].text,
              ToQ(BuiltInString(2)) + QStringLiteral("An error has occurred with Crypto API."));
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("An unhandled error has occurred!\n")));
    // The error closes the window but does not destroy it, so it can still be looked at here.
    EXPECT_FALSE(w.isVisible());
    // The close sequence ran and the destroyed window wrote the file.
    window_.reset();
    // The changed length was saved, although the program was ended by an error.
    EXPECT_EQ(IniValue(QStringLiteral("SIMPLE"), QStringLiteral("Lenght")), QStringLiteral("20"));
}

TEST_F(ErrorHandlerTest, AProviderFailingAtStartUpClosesTheWindow) {
    *broken = true;
    // The flag was set before the window exists, so its generator fails while it is being made.
    TfrmMain& w = Open();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].text.endsWith(QStringLiteral("An error has occurred with Crypto API.")));
    EXPECT_FALSE(w.isVisible());
    // The window is left without a generator, and its code has to cope with that null pointer
    // until it is destroyed.
    EXPECT_EQ(w.generator(), nullptr);
    Ui(w).btnGenerate->click();  // nothing left to generate with, and no crash
    window_.reset();
    // The settings are written even though the start did not finish.
    EXPECT_EQ(IniValue(QStringLiteral("MAIN"), QStringLiteral("StayOnTop")), QStringLiteral("1"));
}

TEST_F(WindowTest, StandardExceptionsReachTheHandlerToo) {
    TfrmMain& w = Open();
    class Throwing : public QObject {
    public:
        // Throws a plain standard exception, not one of the program's own, out of an event
        // handler.
        bool event(QEvent*) override { throw std::runtime_error("broken"); }
    } thrower;
    QEvent event(QEvent::User);
    // sendEvent goes through the application's notify(), and the exception must be caught on that
    // way: had it come out here, the test would end before its checks.
    QCoreApplication::sendEvent(&thrower, &event);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].text.endsWith(QStringLiteral("broken")));
    EXPECT_FALSE(w.isVisible());
}

// ---- nothing to draw from

TEST_F(WindowTest, GenerateWithNothingToDrawFromSaysWhyInTheStatusBar) {
    // One situation: the page to show, what to set on it, and the expected reason. The set-up runs
    // after the page has been chosen.
    struct Case {
        const char* what;
        int page;
        std::function<void(TfrmMain&)> setUp;
        const char* message;  // empty: a password comes, and no reason is shown
    };
    const auto uncheckAll = [](TfrmMain& w) {
        for (QCheckBox* box :
             {Ui(w).chkUseLowCase, Ui(w).chkUseUpCase, Ui(w).chkUseDigits, Ui(w).chkUseSpecial})
            box->setChecked(false);
    };
    const Case cases[] = {
        {"no class", TfrmMain::PageSimple, uncheckAll,
         "Nothing to generate from: no character class is checked."},
        {"all excluded", TfrmMain::PageSimple,
         [](TfrmMain& w) {
             // Leaves digits as the one checked class and then excludes all ten, so a class is
             // checked and still nothing remains. That has to give a different reason from having
             // no class checked.
             Ui(w).chkUseLowCase->setChecked(false);
             Ui(w).chkUseUpCase->setChecked(false);
             Ui(w).chkUseSpecial->setChecked(false);
             Ui(w).chkExcludeSymbolsSimple->setChecked(true);
             Ui(w).edtExcludeSymbolsSimple->setText(QStringLiteral("0123456789"));
         },
         "Nothing to generate from: every character of the checked classes is excluded."},
        {"empty pattern", TfrmMain::PagePattern, [](TfrmMain& w) { Ui(w).edtPattern->clear(); },
         "Nothing to generate from: the pattern is empty."},
        {"pattern drops out", TfrmMain::PagePattern,
         [](TfrmMain& w) {
             // The pattern is not empty, but its one element is repeated 0 times. Exclusion is
             // switched off, so the repeat count alone is the cause.
             Ui(w).edtPattern->setText(QStringLiteral("d[0]"));
             Ui(w).chkExcludeSymbolsPattern->setChecked(false);
         },
         "Nothing to generate from: every element of the pattern is excluded or repeated 0 times."},
        {"simple works", TfrmMain::PageSimple, [](TfrmMain&) {}, ""},
        {"pattern works", TfrmMain::PagePattern, [](TfrmMain& w) { Ui(w).edtPattern->setText("A[3]"); }, ""},
    };
    for (const Case& c : cases) {
        // Each case starts with a window of its own and sets what it depends on, since settings of
        // the case before may have been stored.
        TfrmMain& w = Open();
        Ui(w).lvPages->setCurrentRow(c.page);
        c.setUp(w);
        Ui(w).btnGenerate->click();
        EXPECT_EQ(Ui(w).StatusBar->currentMessage(), QString::fromUtf8(c.message)) << c.what;
        // `*c.message != 0` is true when the text has a first character, so a password has to be
        // empty exactly where a reason is expected.
        EXPECT_EQ(Ui(w).edtPassword->text().isEmpty(), *c.message != 0) << c.what;
        EXPECT_TRUE(dialogs.boxes.empty()) << c.what;
        CloseAndDestroy();
    }
}

TEST_F(WindowTest, TheReasonGoesOnceAPasswordComes) {
    TfrmMain& w = Open();
    Ui(w).chkUseLowCase->setChecked(false);
    Ui(w).chkUseUpCase->setChecked(false);
    Ui(w).chkUseDigits->setChecked(false);
    Ui(w).chkUseSpecial->setChecked(false);
    Ui(w).btnGenerate->click();
    // Makes sure that a reason is showing first; otherwise its absence after the second press
    // would say nothing.
    EXPECT_FALSE(Ui(w).StatusBar->currentMessage().isEmpty());
    Ui(w).chkUseDigits->setChecked(true);
    Ui(w).btnGenerate->click();
    EXPECT_EQ(Ui(w).StatusBar->currentMessage(), QString());
    // Digits alone are enough for a password of full length.
    EXPECT_EQ(Ui(w).edtPassword->text().size(), 8);
}

// ---- the page list's rows at any scale, and the keyboard's place

TEST(PageRows, AreDrawnInsideTheirRowAtEveryScaleAndMarkTheFocus) {
    // Declared before the list, so the list is destroyed first and takes itself off its parent,
    // which then has no child left to delete.
    QWidget parent;
    TPageList list(&parent);
    // One empty icon gives row 0 an entry in the list of icons while drawing nothing itself.
    list.SetIcons(std::vector<QIcon>(1));
    list.addItem(QStringLiteral("Simple"));
    list.resize(133, 120);
    const QModelIndex index = list.model()->index(0, 0);
    // One row drawn `top` pixels down an image at the given scale.
    const auto render = [&](qreal scale, int top, QStyle::State state) {
        // The image is 40 logical pixels high from the top of the row, 12 more than the 28 of the
        // row, so there is room to catch drawing that runs out below. Rounding up keeps a
        // fractional last line inside the image.
        QImage image(QSize(qCeil(133 * scale), qCeil((top + 40) * scale)),
                     QImage::Format_ARGB32_Premultiplied);
        // From here on the painter takes logical coordinates and scales them itself, as it does on
        // a screen with that scale.
        image.setDevicePixelRatio(scale);
        // Starts fully transparent, so a pixel with an alpha above 0 was drawn by the delegate.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.rect = QRect(0, top, 133, TPageList::RowHeight);
        option.state = QStyle::State_Enabled | state;
        // Calls the delegate directly, without the view's clipping to the row, which would hide
        // what is drawn outside.
        list.itemDelegate()->paint(&painter, option, index);
        return image;
    };
    // Broken scales with odd offsets make the edges of a row fall between device lines, where
    // rounding can push an outline into the neighbour: at 1.25, a row starting at 3 begins at
    // 3.75.
    for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.0833, 2.5, 3.0}) {
        for (const int top : {0, 1, 2, 3, 28, 31, 59}) {
            for (const QStyle::State state :
                 {QStyle::State(QStyle::State_Selected), QStyle::State_Selected | QStyle::State_HasFocus,
                  QStyle::State(QStyle::State_HasFocus)}) {
                const QImage image = render(scale, top, state);
                // Nothing outside the device rows that the row's own repaint covers: a pixel there belongs
                // to a neighbour row, whose repaint does not clear this row's leftovers.
                const int first = qFloor(top * scale);
                const int end = qCeil((top + TPageList::RowHeight) * scale);
                int outside = 0;
                // Counts over the whole image and not just beside the row, so drawing far from it
                // is found too. The sum is printed with scale, top and state when it is not 0.
                for (int y = 0; y < image.height(); ++y)
                    if (y < first || y >= end)
                        for (int x = 0; x < image.width(); ++x) outside += qAlpha(image.pixel(x, y)) != 0;
                EXPECT_EQ(outside, 0) << "scale " << scale << " top " << top << " state " << int(state);
            }
        }
        // The same selected row is drawn with and without the focus; if the pictures are equal, a
        // keyboard user cannot see where the focus is.
        EXPECT_NE(render(scale, 3, QStyle::State_Selected | QStyle::State_HasFocus),
                  render(scale, 3, QStyle::State_Selected))
            << "no focus mark at scale " << scale;
    }
}

TEST_F(WindowTest, TabIntoTheCaseButtonsLandsOnTheCheckedOne) {
    TfrmMain& w = Open();
    Ui(w).lvPages->setCurrentRow(TfrmMain::PagePronounceable);
    for (QRadioButton* checked : {Ui(w).radMixedCase, Ui(w).radUpperCase, Ui(w).radLowerCase}) {
        // Checking one button of the group unchecks the one before, so the loop moves the mark
        // through all three places, including the first and the last in the group.
        checked->setChecked(true);
        Ui(w).cbxPronounPasswordLength->setFocus(Qt::TabFocusReason);
        // The key goes to whatever has the focus, as a real key press does, and the result does
        // not depend on the order in which the buttons were created.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), checked) << checked->objectName().toStdString();
        // Shift+Tab back from the substitution box lands there too.
        Ui(w).chkUseSubstitution->setFocus(Qt::TabFocusReason);
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), checked) << checked->objectName().toStdString();
    }
    // Tab goes on past the group to the next control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The loop ended with the focus on a case button. One Tab leaves the whole group and does not
    // stop at the unchecked buttons.
    EXPECT_EQ(QApplication::focusWidget(), Ui(w).chkUseSubstitution);
}

// ---- the window's position where the platform keeps it to itself

TEST(WindowPosition, OnlyPlatformsThatReportItStoreIt) {
    // Names of Qt platform plugins. The function takes the name as a parameter, so both answers
    // can be checked on one machine.
    for (const char* name : {"xcb", "offscreen", "windows", "minimal"})
        EXPECT_TRUE(PlatformReportsWindowPosition(QString::fromLatin1(name))) << name;
    for (const char* name : {"wayland", "wayland-egl", "wayland-xcomposite-egl"})
        EXPECT_FALSE(PlatformReportsWindowPosition(QString::fromLatin1(name))) << name;
}

TEST_F(WindowTest, APlatformThatCannotReportThePositionKeepsTheStoredOne) {
    WriteIni(QStringLiteral("[MAIN]\r\nLeft=31\r\nTop=27\r\n"));
    {
        // Stands in for a platform that does not report positions. The scope ends it before the
        // second half sets the opposite.
        const SeamGuard unreported = ReplacePositionReporting(false);
        TfrmMain& w = Open();
        w.move(123, 102);
        QApplication::processEvents();
        CloseAndDestroy();
    }
    const SeamGuard reported = ReplacePositionReporting(true);
    // The window was moved to 123, 102, but the values from the file are still there: a position
    // that may be wrong must not replace a good one.
    EXPECT_EQ(IniValue(QStringLiteral("MAIN"), QStringLiteral("Left")), QStringLiteral("31"));
    EXPECT_EQ(IniValue(QStringLiteral("MAIN"), QStringLiteral("Top")), QStringLiteral("27"));
    // Where the platform reports it, the same close stores it.
    TfrmMain& again = Open();
    // The same move as before, so the reporting is the one thing that differs between the two
    // halves.
    again.move(123, 102);
    QApplication::processEvents();
    CloseAndDestroy();
    EXPECT_EQ(IniValue(QStringLiteral("MAIN"), QStringLiteral("Left")), QStringLiteral("123"));
}

// ---- profiles: on disk at once, and the chosen one after a restart

TEST_F(WindowTest, ASavedProfileIsOnDiskWhileTheWindowStillRunsAndIsChosenAgainAtTheNextStart) {
    TfrmMain& w = Open();
    Ui(w).lvPages->setCurrentRow(TfrmMain::PagePattern);
    Ui(w).edtPattern->setText(QStringLiteral("A[3]d[5]"));
    Ui(w).cbxPatternProfile->setEditText(QStringLiteral("fromA"));
    Ui(w).btnSaveProfile->click();
    // Read while the window lives: the destructor's write has not happened.
    EXPECT_EQ(IniValue(QStringLiteral("PATTERN1"), QStringLiteral("Name")), QStringLiteral("fromA"));
    EXPECT_EQ(IniValue(QStringLiteral("PATTERN1"), QStringLiteral("Pattern")), QStringLiteral("A[3]d[5]"));
    CloseAndDestroy();

    TfrmMain& next = Open();
    // The second window opens with the saved profile chosen and its pattern loaded, without a row
    // being picked.
    EXPECT_EQ(Ui(next).cbxPatternProfile->currentText(), QStringLiteral("fromA"));
    EXPECT_EQ(Ui(next).edtPattern->text(), QStringLiteral("A[3]d[5]"));
    // Picking the built-in row is remembered as well.
    Ui(next).cbxPatternProfile->setCurrentIndex(0);
    // The signal makes this count as a choice by the user, and it is that choice which is
    // remembered.
    emit Ui(next).cbxPatternProfile->activated(0);
    CloseAndDestroy();
    TfrmMain& third = Open();
    // The profile "fromA" is still stored, so row 0 shows that the last choice decides and not the
    // mere presence of a saved profile.
    EXPECT_EQ(Ui(third).cbxPatternProfile->currentIndex(), 0);
    EXPECT_EQ(Ui(third).edtPattern->text(), QString());
}

}  // namespace
}  // namespace kw::test
