// What users see of the window beyond its texts: the designed font on every control, whole numbers in the
// length boxes, pictures at the screen's scale, the start of a long password, Qt's own texts and the status
// bar in the interface language, and a clipboard that is cleared only of what the window put there.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>

#include "WindowFixture.h"
#include "ui/ClipboardHistory.h"
#include "ui/Fonts.h"
#include "ui/LinesView.h"
#include "ui/PageList.h"
#include "ui/QtResources.h"
#include "ui/QtTranslations.h"

namespace kw::test {
namespace {

void Pick(TfrmMain& w, int langId) {
    const int row = Ui(w).cbxLanguages->findData(langId);
    ASSERT_GE(row, 0) << langId;
    Ui(w).cbxLanguages->setCurrentIndex(row);
    emit Ui(w).cbxLanguages->activated(row);
}

TEST_F(WindowTest, EveryControlDrawsInTheDesignedFont) {
    TfrmMain& w = Open();
    const QFont designed = TahomaFont(11);
    // Controls with a face of their own: the header strips, the password and list boxes, the version.
    const QFont header = TahomaFont(13, true);
    for (QWidget* control : w.findChildren<QWidget*>()) {
        if (control->font() == header || control->font().family() == CourierFont(13).family() ||
            control == Ui(w).lblAppVersion || Ui(w).memPasswordsList->isAncestorOf(control) ||
            control->window() != &w)
            continue;
        EXPECT_EQ(control->font().family(), designed.family()) << control->objectName().toStdString();
        EXPECT_EQ(control->font().pixelSize(), 11) << control->objectName().toStdString();
    }
    // The drop-down lists are windows of their own and draw in their box's face too.
    for (QComboBox* box : w.findChildren<QComboBox*>()) {
        EXPECT_EQ(box->view()->font().family(), designed.family()) << box->objectName().toStdString();
        EXPECT_EQ(box->view()->font().pixelSize(), 11) << box->objectName().toStdString();
    }
}

// A group box's caption sits on its frame line, which is left out behind it; a focused flat button shows a
// dotted frame in the highlight colour, which it does not show unfocused.
TEST_F(WindowTest, GroupCaptionsSitOnTheFrameAndFlatButtonsShowTheirFocus) {
    TfrmMain& w = Open();
    QGroupBox* box = Ui(w).gbxSimpleParam;
    const QImage group = box->grab().toImage();
    const QRgb line = box->palette().color(QPalette::Mid).rgb();
    const int frameTop = 6;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect caption =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    EXPECT_LE(caption.top(), frameTop);
    EXPECT_GT(caption.bottom(), frameTop);
    EXPECT_GT(caption.left(), 3);  // clear of the rounded corner
    EXPECT_EQ(group.pixel(box->width() / 2, frameTop), line);
    EXPECT_EQ(group.pixel(box->width() / 2, box->height() - 1), line);
    EXPECT_EQ(group.pixel(0, box->height() / 2), line);
    for (int x = caption.left() - 2; x <= caption.right() + 2; ++x)
        EXPECT_NE(group.pixel(x, frameTop), line) << x;
    EXPECT_GE(box->contentsRect().top(), frameTop + 1);

    QToolButton* button = Ui(w).btnSimpleDefaultExclusive;
    if (!button->isEnabled()) Ui(w).chkExcludeSymbolsSimple->click();  // a disabled button takes no focus
    ASSERT_TRUE(button->isEnabled());
    button->clearFocus();
    const QImage unfocused = button->grab().toImage();
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    const QImage focused = button->grab().toImage();
    // Along the top edge: some pixels, not all, move towards the highlight colour.
    const QColor highlight = button->palette().color(QPalette::Highlight);
    auto distance = [&highlight](QRgb c) {
        return std::abs(qRed(c) - highlight.red()) + std::abs(qGreen(c) - highlight.green()) +
               std::abs(qBlue(c) - highlight.blue());
    };
    int dots = 0;
    for (int x = 0; x < focused.width(); ++x)
        dots += distance(focused.pixel(x, 0)) < distance(unfocused.pixel(x, 0));
    EXPECT_GE(dots, 4);
    EXPECT_LT(dots, button->width() - 4);  // dotted, not a solid line
}

// A picture is drawn from the file made for the scale, whether asked for as a pixmap or painted; a disabled
// one is drawn paler from the same file.
TEST(Pictures, TheFileForTheScaleIsDrawn) {
    InitQtResources();
    const QIcon icon = PictureIcon(QStringLiteral(":/icons/copy"), QSize(16, 16));
    for (const qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const QImage file(scale > 1 ? QStringLiteral(":/icons/copy@2x.png")
                                    : QStringLiteral(":/icons/copy.png"));
        ASSERT_FALSE(file.isNull());
        const QImage expected = file.convertToFormat(QImage::Format_ARGB32_Premultiplied);

        const QPixmap pixmap = icon.pixmap(QSize(16, 16), scale);
        EXPECT_EQ(pixmap.size(), file.size());
        EXPECT_EQ(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);

        QImage viaPaint(file.size(), QImage::Format_ARGB32_Premultiplied);
        viaPaint.setDevicePixelRatio(scale);
        viaPaint.fill(Qt::transparent);
        {
            QPainter painter(&viaPaint);
            icon.paint(&painter, QRect(0, 0, 16, 16));
        }
        viaPaint.setDevicePixelRatio(1);
        EXPECT_EQ(viaPaint, expected);

        const QImage disabled = icon.pixmap(QSize(16, 16), scale, QIcon::Disabled).toImage();
        EXPECT_EQ(disabled.size(), file.size());
        EXPECT_NE(disabled.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
    }
}

TEST_F(WindowTest, LengthBoxesShowFourDigitsWhole) {
    TfrmMain& w = Open();
    for (const int langId : {1033, 1049, 1041, 1036}) {
        Pick(w, langId);
        for (QComboBox* box : {Ui(w).cbxSimplePasswordLength, Ui(w).cbxPronounPasswordLength}) {
            box->setEditText(QString::number(MaxPasswordLength));
            QLineEdit* edit = box->lineEdit();
            // The line edit keeps 2 pixels on either side of its text.
            EXPECT_GE(edit->contentsRect().width() - 4,
                      edit->fontMetrics().horizontalAdvance(QString::number(MaxPasswordLength)))
                << langId << " " << box->objectName().toStdString();
        }
    }
}

TEST_F(WindowTest, LongPasswordShowsItsStart) {
    TfrmMain& w = Open();
    Ui(w).cbxSimplePasswordLength->setEditText(QStringLiteral("64"));
    Ui(w).btnGenerate->click();
    ASSERT_EQ(Ui(w).edtPassword->text().size(), 64);
    EXPECT_EQ(Ui(w).edtPassword->cursorPosition(), 0);
}

TEST_F(WindowTest, QtTextsFollowTheInterfaceLanguage) {
    // The language ids map to the Qt translations that exist on this system.
    const struct {
        int langId;
        const char* locale;
    } table[] = {{1029, "cs"}, {1033, ""},   {1036, "fr"},    {1040, "it"},
                 {1041, "ja"}, {1049, "ru"}, {2052, "zh_CN"}, {2070, "pt_BR"}};
    for (const auto& row : table) EXPECT_EQ(QtLocaleFor(row.langId), QLatin1String(row.locale)) << row.langId;

    TfrmMain& w = Open();
    auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    Pick(w, 1049);
    EXPECT_EQ(cancel(), QString::fromUtf8("Отмена"));
    Pick(w, 1041);
    EXPECT_EQ(cancel(), QString::fromUtf8("キャンセル"));
    Pick(w, 1033);
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
}

TEST_F(WindowTest, StatusBarHintFollowsALanguageSwitch) {
    TfrmMain& w = Open();
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageSettings);
    QApplication::processEvents();
    QCursor::setPos(Ui(w).cbxLanguages->mapToGlobal(Ui(w).cbxLanguages->rect().center()));
    Ui(w).StatusBar->showMessage(Ui(w).cbxLanguages->statusTip());
    Pick(w, 1049);
    EXPECT_EQ(Ui(w).StatusBar->currentMessage(), Ui(w).cbxLanguages->statusTip());
    EXPECT_NE(Ui(w).StatusBar->currentMessage(), QStringLiteral("Program interface language"));
}

TEST_F(WindowTest, AboutPageTextsFitWhole) {
    TfrmMain& w = Open();
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageAbout);
    for (const int langId : {1033, 1049, 1041}) {
        Pick(w, langId);
        EXPECT_TRUE(Ui(w).lblAuthorUrl->text().contains(QStringLiteral(">keywright.example</a>"))) << langId;
        EXPECT_TRUE(Ui(w).lblAuthorEmail->text().contains(QStringLiteral(">support@keywright.example</a>")))
            << langId;
        // The version on the banner keeps clear of its subtitle, which ends at x = 160.
        const QLabel* version = Ui(w).lblAppVersion;
        EXPECT_LE(version->fontMetrics().horizontalAdvance(version->text()),
                  version->geometry().right() - 165)
            << langId;
        // Whole, inside their group box.
        for (QLabel* link : {Ui(w).lblAuthorUrl, Ui(w).lblAuthorEmail, Ui(w).lblIconsAuthorUrl}) {
            EXPECT_FALSE(link->text().contains(QChar(0x2026))) << link->objectName().toStdString();
            EXPECT_LE(link->geometry().right(), Ui(w).gbxProgrammAuthorInfo->width() - 2);
        }
    }
}

// Clearing the clipboard on exit takes only what the window put there; what it puts there is marked as
// secret for clipboard managers.
TEST_F(WindowTest, ClipboardOnExit) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const struct {
        bool clearOnExit;
        bool copyPassword;
        const char* laterText;  // copied by another program after ours; null when none
        bool expectEmpty;
    } cases[] = {
        {true, true, nullptr, true},            // our password is still there: cleared
        {true, true, "from elsewhere", false},  // someone copied after us: left alone
        {true, false, nullptr, false},          // we never copied: left alone
        {false, true, nullptr, false},          // the option is off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.clearOnExit << c.copyPassword << (c.laterText ? c.laterText : ""));
        clipboard->setText(QStringLiteral("before"));
        TfrmMain& w = Open();
        if (Ui(w).chkClearClipboardOnExit->isChecked() != c.clearOnExit)
            Ui(w).chkClearClipboardOnExit->click();
        QString expected = QStringLiteral("before");
        if (c.copyPassword) {
            Ui(w).btnGenerate->click();
            Ui(w).btnCopyPasswordToClipboard->click();
            expected = Ui(w).edtPassword->text();
            const QMimeData* data = clipboard->mimeData();
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data->text(), expected);
            // Marked as a secret: for clipboard managers, and where the system keeps a history, for it.
            if (SystemHasClipboardHistory())
                EXPECT_EQ(data->data(QStringLiteral("CanIncludeInClipboardHistory")), QByteArray(4, '\0'));
            else
                EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
        }
        if (c.laterText) {
            expected = QString::fromUtf8(c.laterText);
            clipboard->setText(expected);
        }
        CloseAndDestroy();
        EXPECT_EQ(clipboard->text(), c.expectEmpty ? QString() : expected);
    }
}

// The clearing a while after a copy takes the clipboard only while it holds that copy, as the one at exit
// does. The test shortens the timer's wait instead of sleeping through it.
TEST_F(WindowTest, ClipboardClearedAfterACopyOnlyOfOurCopy) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const struct {
        bool option;
        const char* laterText;  // copied by another program after ours; null when none
        bool expectEmpty;
    } cases[] = {
        {true, nullptr, true},            // our password is still there: cleared
        {true, "from elsewhere", false},  // someone copied after us: left alone
        {false, nullptr, false},          // the option is off: no clearing planned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << (c.laterText ? c.laterText : ""));
        clipboard->setText(QStringLiteral("before"));
        TfrmMain& w = Open();
        auto* timer = w.findChild<QTimer*>(QStringLiteral("tmrClearClipboard"));
        ASSERT_NE(timer, nullptr);
        if (Ui(w).chkClearClipboardAfterCopy->isChecked() != c.option)
            Ui(w).chkClearClipboardAfterCopy->click();
        EXPECT_EQ(Ui(w).edtClearClipboardDelay->isEnabled(), c.option);
        if (c.option) {
            Ui(w).edtClearClipboardDelay->setFocus(Qt::TabFocusReason);
            Ui(w).edtClearClipboardDelay->setText(QStringLiteral("7"));
            Ui(w).chkClearClipboardAfterCopy->setFocus(Qt::TabFocusReason);  // leaving the box stores it
        }
        Ui(w).btnGenerate->click();
        Ui(w).btnCopyPasswordToClipboard->click();
        const QString password = Ui(w).edtPassword->text();
        ASSERT_EQ(clipboard->text(), password);
        ASSERT_EQ(timer->isActive(), c.option);
        QString expected = password;
        if (c.option) {
            EXPECT_EQ(timer->interval(), 7000);
            if (c.laterText) {
                expected = QString::fromUtf8(c.laterText);
                clipboard->setText(expected);
            } else {
                expected.clear();
            }
            timer->start(1);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }, 10000));
            QApplication::processEvents();
        }
        EXPECT_EQ(clipboard->text(), expected);
        CloseAndDestroy();
    }
    EXPECT_EQ(IniValue(QStringLiteral("MAIN"), QStringLiteral("ClearClipboardAfterCopy")),
              QStringLiteral("0"));
}

TEST_F(WindowTest, ClipboardDelayOutsideFiveToSixHundredIsRefused) {
    TfrmMain& w = Open();
    Ui(w).chkClearClipboardAfterCopy->click();
    for (const char* typed : {"4", "601", ""}) {
        dialogs.boxes.clear();
        Ui(w).edtClearClipboardDelay->setFocus(Qt::TabFocusReason);
        Ui(w).edtClearClipboardDelay->setText(QString::fromLatin1(typed));
        Ui(w).chkClearClipboardAfterCopy->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(dialogs.boxes.size(), 1u) << typed;
        EXPECT_EQ(
            dialogs.boxes[0].text,
            QStringLiteral("The number of seconds must be specified as an integer in range from 5 to 600."));
        EXPECT_EQ(Ui(w).edtClearClipboardDelay->text(), QStringLiteral("20"));
    }
    Ui(w).edtClearClipboardDelay->setText(QStringLiteral("600"));
    CloseAndDestroy();
    EXPECT_EQ(IniValue(QStringLiteral("MAIN"), QStringLiteral("ClearClipboardDelay")), QStringLiteral("600"));
    EXPECT_EQ(IniValue(QStringLiteral("MAIN"), QStringLiteral("ClearClipboardAfterCopy")),
              QStringLiteral("1"));
}

}  // namespace
}  // namespace kw::test
