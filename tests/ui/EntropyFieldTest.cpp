// The entropy figure in the status bar: of the password in the box on the password pages, of the chosen
// method on the List page.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "WindowFixture.h"
#include "ui/PageList.h"

namespace kw::test {
namespace {

QString Figure(const TfrmMain& w) {
    QApplication::processEvents();
    return Ui(w).lblEntropy->text();
}

// The figure of a password of the shown page's options: one is generated first.
QString FigureOfNew(const TfrmMain& w) {
    if (w.SelectedPage() <= TfrmMain::LastPasswordPage) Ui(w).btnGenerate->click();
    return Figure(w);
}

void SetSimple(TfrmMain& w, const char* length, bool lower, bool upper, bool digits, bool special) {
    Ui(w).chkExcludeSymbolsSimple->setChecked(false);
    Ui(w).cbxSimplePasswordLength->setEditText(QString::fromLatin1(length));
    Ui(w).chkUseLowCase->setChecked(lower);
    Ui(w).chkUseUpCase->setChecked(upper);
    Ui(w).chkUseDigits->setChecked(digits);
    Ui(w).chkUseSpecial->setChecked(special);
}

TEST_F(WindowTest, EntropyFollowsTheSimplePage) {
    TfrmMain& w = Open();
    SetSimple(w, "16", true, true, true, true);
    EXPECT_EQ(FigureOfNew(w), QStringLiteral("≈ 102.9 bits"));
    SetSimple(w, "8", true, false, false, false);
    EXPECT_EQ(FigureOfNew(w), QStringLiteral("≈ 37.6 bits"));
    // Excluding half the letters takes one bit off each of them.
    Ui(w).edtExcludeSymbolsSimple->setText(QStringLiteral("abcdefghijklm"));
    Ui(w).chkExcludeSymbolsSimple->setChecked(true);
    EXPECT_EQ(FigureOfNew(w), QStringLiteral("≈ 29.6 bits"));
    // A length being typed that is no number yet changes nothing: the figure is still that of the password.
    Ui(w).cbxSimplePasswordLength->setEditText(QString());
    EXPECT_EQ(Figure(w), QStringLiteral("≈ 29.6 bits"));
}

TEST_F(WindowTest, EntropyOfPatternsSaysWhenItIsALowerBound) {
    TfrmMain& w = Open();
    Ui(w).lvPages->setCurrentRow(TfrmMain::PagePattern);
    Ui(w).chkExcludeSymbolsPattern->setChecked(false);
    Ui(w).chkShuffle->setChecked(false);
    Ui(w).edtPattern->setText(QStringLiteral("d[4]"));
    EXPECT_EQ(FigureOfNew(w), QStringLiteral("≈ 13.3 bits"));
    // Shuffling elements whose characters overlap is counted from below.
    Ui(w).edtPattern->setText(QStringLiteral("a{ad}d"));
    Ui(w).chkShuffle->setChecked(true);
    EXPECT_TRUE(FigureOfNew(w).startsWith(QStringLiteral("≥ "))) << FigureOfNew(w).toStdString();
}

TEST_F(WindowTest, EntropyOnTheListPageIsThatOfItsMethod) {
    TfrmMain& w = Open();
    Ui(w).lvPages->setCurrentRow(TfrmMain::PagePronounceable);
    Ui(w).cbxPronounPasswordLength->setEditText(QStringLiteral("8"));
    Ui(w).radLowerCase->setChecked(true);
    Ui(w).chkUseSubstitution->setChecked(false);
    const QString pronounceable = FigureOfNew(w);
    ASSERT_TRUE(pronounceable.startsWith(QStringLiteral("≈ ")));
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageList);
    Ui(w).cbxPswListProfile->setCurrentIndex(2);
    EXPECT_EQ(FigureOfNew(w), pronounceable);
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageSettings);
    EXPECT_EQ(FigureOfNew(w), QString());
}

TEST_F(WindowTest, EntropyFigureIsTranslated) {
    WriteIni(QStringLiteral("[MAIN]\r\nLanguage=1049\r\n"));
    TfrmMain& w = Open();
    SetSimple(w, "8", true, false, false, false);
    EXPECT_TRUE(FigureOfNew(w).contains(QStringLiteral("бит"))) << Figure(w).toStdString();
    EXPECT_FALSE(Ui(w).lblEntropy->statusTip().isEmpty());
}

// Each password page keeps its own password: the figure beside the box is never another page's.
TEST_F(WindowTest, TheFigureIsThatOfThePasswordInTheBox) {
    TfrmMain& w = Open();
    EXPECT_EQ(Figure(w), QString());  // nothing made yet
    SetSimple(w, "8", true, false, false, false);
    const QString simpleFigure = FigureOfNew(w);
    const QString simplePassword = Ui(w).edtPassword->text();
    ASSERT_EQ(simplePassword.size(), 8);
    EXPECT_EQ(simpleFigure, QStringLiteral("≈ 37.6 bits"));

    Ui(w).lvPages->setCurrentRow(TfrmMain::PagePronounceable);
    EXPECT_EQ(Ui(w).edtPassword->text(), QString());
    EXPECT_EQ(Figure(w), QString());
    Ui(w).cbxPronounPasswordLength->setEditText(QStringLiteral("12"));
    const QString pronounceableFigure = FigureOfNew(w);
    const QString pronounceablePassword = Ui(w).edtPassword->text();
    EXPECT_EQ(pronounceablePassword.size(), 12);
    EXPECT_NE(pronounceableFigure, QString());
    EXPECT_NE(pronounceableFigure, simpleFigure);

    // Back on Simple: its own password, its own figure; changed options leave both to the password shown.
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageSimple);
    EXPECT_EQ(Ui(w).edtPassword->text(), simplePassword);
    EXPECT_EQ(Figure(w), simpleFigure);
    SetSimple(w, "16", true, true, true, true);
    EXPECT_EQ(Figure(w), simpleFigure);
    EXPECT_EQ(Ui(w).edtPassword->text(), simplePassword);

    for (int page : {TfrmMain::PagePattern, TfrmMain::PagePassphrase}) {
        Ui(w).lvPages->setCurrentRow(page);
        EXPECT_EQ(Ui(w).edtPassword->text(), QString()) << page;
        EXPECT_EQ(Figure(w), QString()) << page;
    }
    Ui(w).lvPages->setCurrentRow(TfrmMain::PagePronounceable);
    EXPECT_EQ(Ui(w).edtPassword->text(), pronounceablePassword);
    EXPECT_EQ(Figure(w), pronounceableFigure);
}

}  // namespace
}  // namespace kw::test
