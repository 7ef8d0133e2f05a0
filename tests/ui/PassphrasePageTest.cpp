// The Passphrase page: its options, what it makes, what it stores, and the list page's fourth method.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "WindowFixture.h"
#include "ui/LinesView.h"
#include "ui/PageList.h"

namespace kw::test {
namespace {

void ShowPassphrasePage(TfrmMain& w) {
    Ui(w).lvPages->setCurrentRow(TfrmMain::PagePassphrase);
    QApplication::processEvents();
}

void TypeAndLeave(QComboBox* box, const QString& text, QWidget* next) {
    box->setFocus(Qt::TabFocusReason);
    box->setEditText(text);
    next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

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
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z-]+( [a-z-]+){5}$"))
                        .match(Ui(w).edtPassword->text())
                        .hasMatch())
            << Ui(w).edtPassword->text().toStdString();

        TypeAndLeave(Ui(w).cbxPassphraseWords, QStringLiteral("4"), Ui(w).edtPassphraseSeparator);
        QTest::keyClick(Ui(w).edtPassphraseSeparator, Qt::Key_End);
        QTest::keyClicks(Ui(w).edtPassphraseSeparator, QStringLiteral("+"));  // beside the space: replaces it
        EXPECT_EQ(Ui(w).edtPassphraseSeparator->text(), QStringLiteral("+"));
        Ui(w).radPassphraseTitle->click();
        Ui(w).chkPassphraseDigit->click();
        Ui(w).btnGenerate->click();
        QString phrase = Ui(w).edtPassword->text();
        EXPECT_EQ(phrase.count(QRegularExpression(QStringLiteral("[0-9]"))), 1);
        phrase.remove(QRegularExpression(QStringLiteral("[0-9]")));
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^[A-Z][a-z-]*(\\+[A-Z][a-z-]*){3}$")).match(phrase).hasMatch())
            << phrase.toStdString();
        CloseAndDestroy();
    }
    EXPECT_EQ(IniValue(QStringLiteral("PASSPHRASE"), QStringLiteral("Words")), QStringLiteral("4"));
    EXPECT_EQ(IniValue(QStringLiteral("PASSPHRASE"), QStringLiteral("Separator")), QStringLiteral("+"));
    EXPECT_EQ(IniValue(QStringLiteral("PASSPHRASE"), QStringLiteral("Case")), QStringLiteral("1"));
    EXPECT_EQ(IniValue(QStringLiteral("PASSPHRASE"), QStringLiteral("Digit")), QStringLiteral("1"));

    TfrmMain* w = &Open();
    EXPECT_EQ(Ui(*w).cbxPassphraseWords->currentText(), QStringLiteral("4"));
    EXPECT_EQ(Ui(*w).edtPassphraseSeparator->text(), QStringLiteral("+"));
    EXPECT_TRUE(Ui(*w).radPassphraseTitle->isChecked());
    EXPECT_TRUE(Ui(*w).chkPassphraseDigit->isChecked());
    // No separator at all is an option of its own; a space comes back whole from the file.
    for (const QString& separator : {QString(), QStringLiteral(" ")}) {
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

TEST_F(WindowTest, WordCountOutsideOneToTwentyIsRefused) {
    TfrmMain& w = Open();
    ShowPassphrasePage(w);
    for (const char* typed : {"21", "0", "x"}) {
        dialogs.boxes.clear();
        TypeAndLeave(Ui(w).cbxPassphraseWords, QString::fromLatin1(typed), Ui(w).edtPassphraseSeparator);
        ASSERT_EQ(dialogs.boxes.size(), 1u) << typed;
        EXPECT_EQ(
            dialogs.boxes[0].text,
            QStringLiteral("The number of words must be specified as an integer in range from 1 to 20."));
        EXPECT_EQ(Ui(w).cbxPassphraseWords->currentText(), QStringLiteral("6"));
    }
    TypeAndLeave(Ui(w).cbxPassphraseWords, QStringLiteral("20"), Ui(w).edtPassphraseSeparator);
    Ui(w).btnGenerate->click();
    EXPECT_EQ(Ui(w).edtPassword->text().count(QLatin1Char(' ')), 19);
}

TEST_F(WindowTest, PassphraseEntropyInTheStatusBarAndOnTheListPage) {
    TfrmMain& w = Open();
    ShowPassphrasePage(w);
    EXPECT_EQ(Ui(w).lblEntropy->text(), QStringLiteral("≈ 77.5 bits"));
    Ui(w).chkPassphraseDigit->click();
    EXPECT_EQ(Ui(w).lblEntropy->text(), QStringLiteral("≈ 86.4 bits"));
    Ui(w).edtPassphraseSeparator->setText(QStringLiteral("5"));  // the digit may be taken for the separator
    EXPECT_EQ(Ui(w).lblEntropy->text(), QStringLiteral("≥ 80.8 bits"));
    Ui(w).cbxPassphraseWords->setEditText(QString());
    EXPECT_EQ(Ui(w).lblEntropy->text(), QString());
    Ui(w).cbxPassphraseWords->setEditText(QStringLiteral("6"));

    Ui(w).lvPages->setCurrentRow(TfrmMain::PageList);
    ASSERT_EQ(Ui(w).cbxPswListProfile->count(), 5);
    EXPECT_EQ(Ui(w).cbxPswListProfile->itemText(3), QStringLiteral("Passphrase"));
    Ui(w).cbxPswListProfile->setCurrentIndex(3);
    emit Ui(w).cbxPswListProfile->activated(3);
    EXPECT_EQ(Ui(w).lblEntropy->text(), QStringLiteral("≥ 80.8 bits"));
    Ui(w).edtPswListCount->setText(QStringLiteral("30"));
    Ui(w).btnGenerateList->click();
    const QStringList lines = Ui(w).memPasswordsList->Text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 30);
    for (const QString& line : lines) EXPECT_EQ(line.count(QRegularExpression(QStringLiteral("[0-9]"))), 6);
    CloseAndDestroy();
    EXPECT_EQ(IniValue(QStringLiteral("LIST"), QStringLiteral("Profile")), QStringLiteral("3"));
}

}  // namespace
}  // namespace kw::test
