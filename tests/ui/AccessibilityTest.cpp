// What a screen reader and a keyboard user get of the main window.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>
#include <algorithm>

#include "WindowFixture.h"
#include "ui/PageList.h"

namespace kw::test {
namespace {

// Gives an empty string when the control has no accessible interface. Qt keeps the interface in
// its own cache, so it is not deleted here.
QString Accessible(QWidget* control, QAccessible::Text text) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    return face ? face->text(text) : QString();
}

// What a screen reader announces a control by: the label tied to it where there is one (on this platform Qt
// names a drop-down by its value and leaves its label to this relation), else its name.
QString Spoken(QWidget* control) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (!face) return {};
    // The relation can hold objects that are not labels; only one with the role of static text
    // counts as the spoken name.
    for (const auto& [label, relation] : face->relations(QAccessible::Label))
        if (label && label->role() == QAccessible::StaticText) return label->text(QAccessible::Name);
    return face->text(QAccessible::Name);
}

// Events are processed so that the page change has taken effect before a test asks what is visible
// or moves the focus.
void ShowPage(TfrmMain& w, int page) {
    Ui(w).lvPages->setCurrentRow(page);
    QApplication::processEvents();
}

// Chooses a language as a user would. Setting the index in code does not send activated, which Qt
// keeps for a user's choice, so the signal is emitted by hand after the index is set. FAIL leaves
// only this helper; the calling test goes on.
void PickLanguage(TfrmMain& w, int langId) {
    QComboBox* box = Ui(w).cbxLanguages;
    for (int row = 0; row < box->count(); ++row) {
        if (box->itemData(row).toInt() != langId) continue;
        box->setCurrentIndex(row);
        emit box->activated(row);
        return;
    }
    FAIL() << "no language " << langId;
}

// The controls of the shown page a user can reach with Tab, the page list first.
QList<QWidget*> Reachable(TfrmMain& w) {
    // The page list is put in front by hand and skipped in the loop, so it appears once and first
    // whatever its place among the children.
    QList<QWidget*> controls{Ui(w).lvPages};
    for (QWidget* control : w.findChildren<QWidget*>()) {
        // Visibility is asked relative to the window, which leaves out controls on the pages that
        // are not shown.
        if (control == Ui(w).lvPages || !control->isVisibleTo(&w) || !control->isEnabled()) continue;
        // A control with a focus proxy passes the focus on, so it is no stop of its own.
        if (!(control->focusPolicy() & Qt::TabFocus) || control->focusProxy()) continue;
        // Tab stops at the chosen button of a group; the arrow keys move within it.
        if (auto* radio = qobject_cast<QRadioButton*>(control); radio && !radio->isChecked()) continue;
        if (qobject_cast<QAbstractScrollArea*>(control->parentWidget())) continue;  // a viewport
        // The parts of a drop-down, such as the line edit of an editable one, are represented by
        // the drop-down itself.
        if (control->parentWidget() && qobject_cast<QComboBox*>(control->parentWidget())) continue;
        controls.push_back(control);
    }
    return controls;
}

// The captions are collected so that a control named only after its group can be told from one
// with a name of its own.
QSet<QString> GroupCaptions(const TfrmMain& w) {
    QSet<QString> captions;
    for (const QGroupBox* box : w.findChildren<QGroupBox*>())
        if (!box->title().isEmpty()) captions.insert(box->title());
    return captions;
}

// The parameter is the id of the interface language, so each test runs once per language listed
// below.
class Accessibility : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(Accessibility, EveryReachableControlHasANameOfItsOwn) {
    TfrmMain& w = Open();
    PickLanguage(w, GetParam());
    // The password box is filled because the comparison of name and value is skipped for an empty
    // value.
    Ui(w).edtPassword->setText(QStringLiteral("k7#Qm2!x"));
    for (int page = 0; page < TfrmMain::PageCount; ++page) {
        ShowPage(w, page);
        const QSet<QString> captions = GroupCaptions(w);
        // Starts afresh on each page: the same name may be used on two pages, but not twice on
        // one.
        QSet<QString> names;
        for (QWidget* control : Reachable(w)) {
            const QString name = Spoken(control);
            SCOPED_TRACE(control->objectName().toStdString() + " on page " + std::to_string(page));
            EXPECT_FALSE(name.trimmed().isEmpty());
            // A group's caption does not tell its controls apart, so none may borrow it as a name.
            EXPECT_FALSE(captions.contains(name)) << name.toStdString();
            const QString value = Accessible(control, QAccessible::Value);
            if (!value.isEmpty() && control != Ui(w).lvPages) {  // a list's value is its name
                EXPECT_NE(name, value);
            }
            EXPECT_FALSE(names.contains(name)) << "said twice on one page: " << name.toStdString();
            names.insert(name);
        }
    }
}

TEST_P(Accessibility, HintsAreDescriptionsAndFollowTheLanguage) {
    TfrmMain& w = Open();
    PickLanguage(w, GetParam());
    EXPECT_EQ(Accessible(Ui(w).btnCopyPasswordToClipboard, QAccessible::Description),
              Ui(w).btnCopyPasswordToClipboard->statusTip());
    // The drop-down is checked through its label relation, the text box below through its own
    // name, which is the label's text without the colon.
    EXPECT_EQ(Spoken(Ui(w).cbxSimplePasswordLength), Ui(w).lblSimplePasswordLength->text());
    EXPECT_EQ(Accessible(Ui(w).edtPattern, QAccessible::Name),
              Ui(w).lblPattern->text().remove(QLatin1Char(':')).trimmed());
    // Holds the name in the language under test, which is Russian when the parameter is 1049. The
    // switch below goes to the other of the two, so the names must differ in both directions.
    const QString english = Accessible(Ui(w).btnSaveProfile, QAccessible::Name);
    PickLanguage(w, GetParam() == 1033 ? 1049 : 1033);
    EXPECT_NE(Accessible(Ui(w).btnSaveProfile, QAccessible::Name), english);
}

INSTANTIATE_TEST_SUITE_P(EnglishAndRussian, Accessibility, ::testing::Values(1033, 1049));

// The box's content belongs in its value; the name stays the same whatever password it holds.
TEST_F(WindowTest, PasswordBoxReadsThePasswordAsItsValue) {
    TfrmMain& w = Open();
    QTest::mouseClick(Ui(w).btnGenerate, Qt::LeftButton);
    ASSERT_FALSE(Ui(w).edtPassword->text().isEmpty());
    EXPECT_EQ(Accessible(Ui(w).edtPassword, QAccessible::Value), Ui(w).edtPassword->text());
    EXPECT_EQ(Accessible(Ui(w).edtPassword, QAccessible::Name), QStringLiteral("Resulting password"));
}

TEST_F(WindowTest, TabVisitsEveryControlOfEachPageInLayoutOrder) {
    TfrmMain& w = Open();
    for (int page = 0; page < TfrmMain::PageCount; ++page) {
        ShowPage(w, page);
        SCOPED_TRACE("page " + std::to_string(page));
        const QList<QWidget*> expected = Reachable(w);
        Ui(w).lvPages->setFocus(Qt::TabFocusReason);
        QList<QWidget*> visited;
        // The bound stops a Tab order that never returns to its start. It allows two Tabs for each
        // control, as a label with a link may need, and a few to spare: ten controls give 24
        // steps.
        for (int step = 0; step < 2 * expected.size() + 4; ++step) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus) break;
            // A label with a link takes one Tab for the link itself.
            if (visited.isEmpty() || visited.back() != focus) {
                // Coming back to a control already seen means that the order has gone round, so
                // the walk is complete.
                if (visited.contains(focus)) break;
                visited.push_back(focus);
            }
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        // Completeness is checked apart from order, so a control that Tab skips is reported by
        // name.
        for (QWidget* control : expected)
            EXPECT_TRUE(visited.contains(control))
                << control->objectName().toStdString() << " " << control->metaObject()->className();
        // Top to bottom, and left to right within a row.
        for (qsizetype i = 2; i < visited.size(); ++i) {
            // Positions are mapped to the window because controls in different groups have
            // different parents. The loop starts at 2, so the first pair compared is visited[1]
            // and visited[2], and the page list at index 0 takes no part.
            const QPoint a = visited[i - 1]->mapTo(&w, QPoint(0, 0));
            const QPoint b = visited[i]->mapTo(&w, QPoint(0, 0));
            // Controls in one row may differ in height, so tops up to 6 pixels apart count as
            // level. Tops at 100 and 104 are compared by x, tops at 100 and 107 by y.
            const bool sameRow = qAbs(a.y() - b.y()) <= 6;
            EXPECT_TRUE(sameRow ? a.x() < b.x() : a.y() < b.y())
                << visited[i - 1]->objectName().toStdString() << " before "
                << visited[i]->objectName().toStdString();
        }
    }
}

// With substitution on, its choice is a Tab stop of its own between the check box and the password box,
// and going through by Tab and Shift+Tab changes no option.
TEST_F(WindowTest, EveryOptionGroupOfPronounceableHasItsTabStop) {
    TfrmMain& w = Open();
    ShowPage(w, TfrmMain::PagePronounceable);
    Ui(w).radUpperCase->click();
    // A click toggles the box, so it is clicked only when it is off.
    if (!Ui(w).chkUseSubstitution->isChecked()) Ui(w).chkUseSubstitution->click();
    Ui(w).radSubstitutionMulti->click();
    Ui(w).radUpperCase->setFocus(Qt::TabFocusReason);
    // The starting control is recorded first, so three presses give four entries to compare.
    QList<QWidget*> forward{QApplication::focusWidget()};
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << QApplication::focusWidget();
    }
    EXPECT_EQ(forward, (QList<QWidget*>{Ui(w).radUpperCase, Ui(w).chkUseSubstitution,
                                        Ui(w).radSubstitutionMulti, Ui(w).edtPassword}));
    // Starts where the forward walk ended, on the password box, and is reversed afterwards so that
    // both walks can be compared as one order.
    QList<QWidget*> back{QApplication::focusWidget()};
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back << QApplication::focusWidget();
    }
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, forward);
    // Moving the focus onto a radio button can select it, so the choices made before the walk are
    // checked again after it.
    EXPECT_TRUE(Ui(w).radUpperCase->isChecked());
    EXPECT_TRUE(Ui(w).radSubstitutionMulti->isChecked());
}

TEST_F(WindowTest, EnterGeneratesAndCtrlShiftCCopies) {
    TfrmMain& w = Open();
    Ui(w).chkUseDigits->setFocus();
    // Return is pressed on a check box to show that it generates from an ordinary control, not
    // just from the button.
    QTest::keyClick(Ui(w).chkUseDigits, Qt::Key_Return);
    const QString password = Ui(w).edtPassword->text();
    EXPECT_EQ(password.size(), 8);
    QTest::keyClick(Ui(w).chkUseDigits, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), password);
    // Ctrl+C copies too where no text box takes it.
    QGuiApplication::clipboard()->clear();
    // The clipboard was emptied first; otherwise the text left by the earlier copy would satisfy
    // the check.
    QTest::keyClick(Ui(w).chkUseDigits, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), password);
}

TEST_F(WindowTest, EnterInALengthBoxChecksTheLengthFirst) {
    TfrmMain& w = Open();
    QComboBox* box = Ui(w).cbxSimplePasswordLength;
    box->setFocus();
    box->setEditText(QStringLiteral("5000"));
    // The key goes to the inner line edit, where a user's typing goes. The length 5000 is refused
    // with one warning, the box returns to 8, and a password of 8 characters is still made.
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(box->currentText(), QStringLiteral("8"));
    EXPECT_EQ(Ui(w).edtPassword->text().size(), 8);
}

TEST_F(WindowTest, EnterOnTheListPageMakesTheList) {
    TfrmMain& w = Open();
    ShowPage(w, TfrmMain::PageList);
    Ui(w).edtPswListCount->setFocus();
    Ui(w).edtPswListCount->setText(QStringLiteral("3"));
    QTest::keyClick(Ui(w).edtPswListCount, Qt::Key_Return);
    // The focus moving from the count box to the list's button is taken as the sign that Enter ran
    // the list and not the single password.
    EXPECT_TRUE(Ui(w).btnGenerateList->hasFocus());
}

}  // namespace
}  // namespace kw::test
