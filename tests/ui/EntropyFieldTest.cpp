// The entropy figure in the status bar follows the shown page and its parameters.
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
    EXPECT_EQ(Figure(w), QStringLiteral("≈ 102.9 bits"));
    SetSimple(w, "8", true, false, false, false);
    EXPECT_EQ(Figure(w), QStringLiteral("≈ 37.6 bits"));
    // Excluding half the letters takes one bit off each of them.
    Ui(w).edtExcludeSymbolsSimple->setText(QStringLiteral("abcdefghijklm"));
    Ui(w).chkExcludeSymbolsSimple->setChecked(true);
    EXPECT_EQ(Figure(w), QStringLiteral("≈ 29.6 bits"));
    // A length being typed that is no number yet shows nothing.
    Ui(w).cbxSimplePasswordLength->setEditText(QString());
    EXPECT_EQ(Figure(w), QString());
}

TEST_F(WindowTest, EntropyOfPatternsSaysWhenItIsALowerBound) {
    TfrmMain& w = Open();
    Ui(w).lvPages->setCurrentRow(TfrmMain::PagePattern);
    Ui(w).chkExcludeSymbolsPattern->setChecked(false);
    Ui(w).chkShuffle->setChecked(false);
    Ui(w).edtPattern->setText(QStringLiteral("d[4]"));
    EXPECT_EQ(Figure(w), QStringLiteral("≈ 13.3 bits"));
    // Shuffling elements whose characters overlap is counted from below.
    Ui(w).edtPattern->setText(QStringLiteral("a{ad}d"));
    Ui(w).chkShuffle->setChecked(true);
    EXPECT_TRUE(Figure(w).startsWith(QStringLiteral("≥ "))) << Figure(w).toStdString();
}

TEST_F(WindowTest, EntropyOnTheListPageIsThatOfItsMethod) {
    TfrmMain& w = Open();
    Ui(w).lvPages->setCurrentRow(TfrmMain::PagePronounceable);
    Ui(w).cbxPronounPasswordLength->setEditText(QStringLiteral("8"));
    Ui(w).radLowerCase->setChecked(true);
    Ui(w).chkUseSubstitution->setChecked(false);
    const QString pronounceable = Figure(w);
    ASSERT_TRUE(pronounceable.startsWith(QStringLiteral("≈ ")));
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageList);
    Ui(w).cbxPswListProfile->setCurrentIndex(2);
    EXPECT_EQ(Figure(w), pronounceable);
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageSettings);
    EXPECT_EQ(Figure(w), QString());
}

TEST_F(WindowTest, EntropyFigureIsTranslated) {
    WriteIni(QStringLiteral("[MAIN]\r\nLanguage=1049\r\n"));
    TfrmMain& w = Open();
    SetSimple(w, "8", true, false, false, false);
    EXPECT_TRUE(Figure(w).contains(QStringLiteral("бит"))) << Figure(w).toStdString();
    EXPECT_FALSE(Ui(w).lblEntropy->statusTip().isEmpty());
}

}  // namespace
}  // namespace kw::test
