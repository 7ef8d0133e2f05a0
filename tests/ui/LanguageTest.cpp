/*
 * Checks how the main window takes its interface language and shows it. The tests open a window,
 * often after writing a language to the ini file, switch it with Pick and compare the controls'
 * texts with fixed strings, with an earlier snapshot or with the language tables. Other cases
 * cover the width of status messages, the table that binds texts to controls, and the choice of
 * language at start from the setting and the system's language. What the window saves is read from
 * the ini file after the window is closed.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolButton>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "WindowFixture.h"
#include "localization/Language.h"
#include "support/MessageText.h"
#include "support/StringHelpers.h"
#include "support/UiLanguage.h"
#include "ui/PageList.h"
#include "ui/QtText.h"

namespace kw::test {
namespace {

// Every caption, hint and list text the window shows, by control.
std::map<std::pair<const QObject*, int>, QString> Texts(const TfrmMain& w) {
    // The key is a control and a slot: 0 for its caption, 1 for its status tip, 10 and up for page
    // list rows, 20 and up for profile rows. As the keys hold pointers, two snapshots can be
    // compared only when both come from the same living window.
    std::map<std::pair<const QObject*, int>, QString> texts;
    // Line edits and combo boxes give no caption here, so what is typed or chosen in them does not
    // affect a comparison.
    for (const QWidget* control : w.findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<const QLabel*>(control)) texts[{control, 0}] = label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(control))
            texts[{control, 0}] = button->text();
        if (auto* box = qobject_cast<const QGroupBox*>(control)) texts[{control, 0}] = box->title();
        // An empty tip gets no entry, so a tip that vanishes in another language shows up as a
        // missing key.
        if (!control->statusTip().isEmpty()) texts[{control, 1}] = control->statusTip();
    }
    // The offset keeps rows clear of slots 0 and 1 of the same control: row 0 is stored under 10.
    for (int row = 0; row < Ui(w).lvPages->count(); ++row)
        texts[{Ui(w).lvPages, 10 + row}] = Ui(w).lvPages->item(row)->text();
    for (int row = 0; row < Ui(w).cbxPswListProfile->count(); ++row)
        texts[{Ui(w).cbxPswListProfile, 20 + row}] = Ui(w).cbxPswListProfile->itemText(row);
    return texts;
}

// Chooses a language as a user would. It returns void because FAIL() needs that, and FAIL() leaves
// only this function: the calling test goes on, with the box on its last row and no language
// activated.
void Pick(TfrmMain& w, int langId) {
    for (int row = 0; row < Ui(w).cbxLanguages->count(); ++row) {
        Ui(w).cbxLanguages->setCurrentIndex(row);
        if (Ui(w).cbxLanguages->currentText().isEmpty()) continue;
        if (Ui(w).cbxLanguages->itemData(row).toInt() == langId) {
            // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent
            // by hand, and only for the row that matches.
            emit Ui(w).cbxLanguages->activated(row);
            return;
        }
    }
    FAIL() << "no language " << langId;
}

TEST_F(WindowTest, LanguageBoxListsTheShippedLanguagesSorted) {
    TfrmMain& w = Open();
    QStringList names;
    for (int row = 0; row < Ui(w).cbxLanguages->count(); ++row) names << Ui(w).cbxLanguages->itemText(row);
    EXPECT_EQ(names,
              QStringList({QStringLiteral("Chinese Simplified (简体中文)"), QStringLiteral("Czech (Český)"),
                           QStringLiteral("English"), QStringLiteral("French (Français)"),
                           QStringLiteral("Italian (Italiano)"), QStringLiteral("Japanese (日本語)"),
                           QStringLiteral("Portuguese (Português)"), QStringLiteral("Russian (Русский)")}));
}

TEST_F(WindowTest, SwitchingLanguageRewritesEveryCaptionAndComesBack) {
    // Profile 1 is stored so that the test can see the selected row survive when the list's texts
    // are replaced.
    WriteIni(QStringLiteral("[MAIN]\r\nLanguage=1033\r\n[LIST]\r\nProfile=1\r\n"));
    TfrmMain& w = Open();
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageAbout);
    const auto english = Texts(w);
    EXPECT_EQ(Ui(w).chkStayOnTop->statusTip(), QStringLiteral("Set this window to stay on top"));
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageSimple);

    // Switched on another page, the About page has the new texts when it is shown; switched back while it
    // is shown, it has the old ones at once.
    Pick(w, 1049);
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageAbout);
    const auto russian = Texts(w);
    int changed = 0;
    // Adds 1 for each text that differs. at() throws if the Russian snapshot lacks a key, so a
    // control or tip that disappears fails the test too.
    for (const auto& [key, text] : english) changed += russian.at(key) != text;
    // 72 interface ids, some bound twice, and the About page's rebuilt texts.
    EXPECT_GE(changed, 75);
    EXPECT_EQ(Ui(w).lvPages->item(0)->text(), QStringLiteral("Простой"));
    EXPECT_EQ(Ui(w).chkStayOnTop->text(), QStringLiteral("Поверх всех окон"));
    EXPECT_EQ(Ui(w).btnGenerate->text(), QStringLiteral("Сгенерировать"));
    EXPECT_EQ(Ui(w).cbxPswListProfile->currentIndex(), 1);
    EXPECT_EQ(Ui(w).cbxPswListProfile->currentText(), QStringLiteral("Шаблон"));
    // Each box has to move with the width of its translated label: a label at x 10 that wants 80
    // pixels puts its box at 96.
    for (auto [label, box] : {std::pair{Ui(w).lblSimplePasswordLength, Ui(w).cbxSimplePasswordLength},
                              std::pair{Ui(w).lblPronounPasswordLength, Ui(w).cbxPronounPasswordLength}})
        EXPECT_EQ(box->x(), label->x() + label->sizeHint().width() + 6);
    // The translator button shows the file's author under the translated caption: the credit, a line
    // break, and where to send corrections.
    ASSERT_TRUE(Ui(w).btnAboutTranslator->isEnabled());
    Ui(w).btnAboutTranslator->click();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("information"));
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral(
                  "Перевод: проект Keywright\nОб ошибках перевода пишите на support@keywright.example."));

    Pick(w, 1033);
    // Comparing whole maps also catches entries that were added or lost, not just changed texts.
    EXPECT_EQ(Texts(w), english);
    CloseAndDestroy();
    // 1033 was also the value at the start, so this shows that the visit to 1049 left nothing
    // behind in the file.
    EXPECT_EQ(IniValue(QStringLiteral("MAIN"), QStringLiteral("Language")), QStringLiteral("1033"));
}

// The same languages, in the same order, as the names expected in the language box above. The
// tests that loop over this array cover a new language only once its id is added here.
constexpr int Shipped[] = {2052, 1029, 1033, 1036, 1040, 1041, 2070, 1049};

// The icons' credit is each language's own sentence: no word of the English one is left in another's.
TEST_F(WindowTest, TheIconsCreditIsAWholeSentenceInEveryLanguage) {
    WriteIni(QStringLiteral("[MAIN]\r\nLanguage=1033\r\n"));
    TfrmMain& w = Open();
    Ui(w).lvPages->setCurrentRow(TfrmMain::PageAbout);
    const QString english = Ui(w).lblIconsAuthor->text();
    EXPECT_EQ(english, QStringLiteral("Icons by the Tango Desktop Project"));
    // The word boundaries let a foreign word pass that merely contains "by" or "the"; case is
    // ignored.
    static const QRegularExpression englishWord(QStringLiteral("\\b(Icons|by|the|Project)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const int langId : Shipped) {
        if (langId == 1033) continue;
        Pick(w, langId);
        const QString credit = Ui(w).lblIconsAuthor->text();
        EXPECT_TRUE(credit.contains(QStringLiteral("Tango Desktop"))) << langId;
        EXPECT_FALSE(credit.contains(englishWord)) << langId << ": " << credit.toStdString();
    }
}

// A status message is read whole in every language: the figure makes room while it shows, and a message
// too long for the bar is drawn smaller until it fits.
TEST_F(WindowTest, StatusMessagesAreShownWholeInEveryLanguage) {
    WriteIni(QStringLiteral("[MAIN]\r\nLanguage=1033\r\n"));
    TfrmMain& w = Open();
    // A password has to exist first, or there would be no figure to hide and bring back.
    Ui(w).btnGenerate->click();
    QApplication::processEvents();
    const QString figure = Ui(w).lblEntropy->text();
    ASSERT_FALSE(figure.isEmpty());
    ASSERT_TRUE(Ui(w).lblEntropy->isVisible());
    for (const int langId : Shipped) {
        Pick(w, langId);
        // Collected anew after each switch, since the texts are looked up in the language that is
        // current at that moment.
        std::vector<QString> messages;
        for (const int id : {913, 914, 915, 916}) messages.push_back(ToQ(Text(id)));
        messages.push_back(ToQ(FormatText(Text(421), {u"1,605,399", u"6,000,000"})));
        // Status tips appear in the same bar when the mouse is over a control, so they have to fit
        // as well.
        for (const TextBinding& binding : w.TextBindings())
            if (binding.property == TextBinding::StatusTip)
                messages.push_back(ToQ(language.GetString(binding.id)));
        for (const QString& message : messages) {
            Ui(w).StatusBar->showMessage(message);
            // Lets the window react to the message before its font and the figure are examined.
            QApplication::processEvents();
            EXPECT_FALSE(Ui(w).lblEntropy->isVisible());
            const QFont font = Ui(w).StatusBar->font();
            // pixelSize() is -1 for a font sized in points, so the bar's font has to be set in
            // pixels for this to hold.
            EXPECT_GE(font.pixelSize(), TfrmMain::MinStatusPixels);
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(message), w.StatusMessageRoom())
                << langId << ": " << message.toStdString();
        }
        Ui(w).StatusBar->clearMessage();
        QApplication::processEvents();
        EXPECT_TRUE(Ui(w).lblEntropy->isVisible()) << langId;
    }
    // A reason the options give, met as the user meets it.
    Pick(w, 1033);
    // With all four classes off, the click yields a message instead of a password, and that
    // message hides the figure as well.
    for (QCheckBox* box : {Ui(w).chkUseLowCase, Ui(w).chkUseUpCase, Ui(w).chkUseDigits, Ui(w).chkUseSpecial})
        box->setChecked(false);
    Ui(w).btnGenerate->click();
    QApplication::processEvents();
    EXPECT_EQ(Ui(w).StatusBar->currentMessage(),
              QStringLiteral("Nothing to generate from: no character class is checked."));
    EXPECT_FALSE(Ui(w).lblEntropy->isVisible());
}

// ---- the table of interface texts

TEST_F(WindowTest, EveryTextBindingNamesALiveControlAndAnExistingId) {
    WriteIni(QStringLiteral("[MAIN]\r\nLanguage=1033\r\n"));
    TfrmMain& w = Open();
    for (const int langId : {1033, 1049}) {
        Pick(w, langId);
        for (const TextBinding& binding : w.TextBindings()) {
            // Stops the test here, because the lines below use the control.
            ASSERT_NE(binding.control, nullptr) << binding.id;
            EXPECT_TRUE(w.isAncestorOf(binding.control)) << binding.id;
            const std::optional<QString> shown = BoundText(binding);
            ASSERT_TRUE(shown.has_value()) << binding.id << " is not a property of its control";
            const std::u16string text = language.GetString(binding.id);
            // Without this check, an id with no text could pass the comparison below if the
            // control showed the same marker.
            EXPECT_NE(text, NoStringText) << binding.id;
            // What the language has, shown where the table says (a wrapped caption broken at a blank).
            EXPECT_EQ(QString(*shown).replace(QLatin1Char('\n'), QLatin1Char(' ')), ToQ(text))
                << binding.id << " in " << langId;
        }
    }
}

// One sample for each kind of place a text can go: caption, group title, status tip, placeholder,
// accessible name and list row.
TEST_F(WindowTest, EachKindOfBoundTextFollowsTheLanguage) {
    WriteIni(QStringLiteral("[MAIN]\r\nLanguage=1033\r\n"));
    TfrmMain& w = Open();
    const WindowControls ui = Ui(w);
    struct Case {
        std::function<QString()> shown;
        const char* russian;
        const char* english;
    };
    // Each row gives the Russian text before the English one. The functions read the control at
    // every call, so the same table serves before, during and after the switch.
    const Case cases[] = {
        {[&] { return ui.chkStayOnTop->text(); }, "Поверх всех окон", "Stay on top"},
        {[&] { return ui.gbxSimpleParam->title(); }, "Параметры", "Parameters"},
        {[&] { return ui.chkStayOnTop->statusTip(); }, "Показывать окно поверх всех окон",
         "Set this window to stay on top"},
        {[&] { return ui.edtPassphraseSeparator->placeholderText(); }, "нет", "none"},
        {[&] { return ui.lvPages->accessibleName(); }, "Страницы", "Pages"},
        {[&] { return ui.lvPages->item(0)->text(); }, "Простой", "Simple"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown(), QString::fromUtf8(c.english));
    Pick(w, 1049);
    for (const Case& c : cases) EXPECT_EQ(c.shown(), QString::fromUtf8(c.russian));
    Pick(w, 1033);
    for (const Case& c : cases) EXPECT_EQ(c.shown(), QString::fromUtf8(c.english));
}

// One start of the program: the stored setting, the system's language id, the name the box should
// show, and the id the ini file should hold after closing.
struct StartCase {
    const char* stored;  // MAIN/Language, or null for none
    int uiLanguage;
    const char* shown;
    int storedAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StartCase. A null setting is replaced because a null char pointer must not be streamed.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << "stored " << (c.stored ? c.stored : "(none)") << ", system " << c.uiLanguage;
}

// WithParamInterface adds the parameter to a fixture that is already a test class. The guard is
// optional because it can be made only in the test body, where the case's language is known.
class StartLanguageTest : public WindowTest, public ::testing::WithParamInterface<StartCase> {
protected:
    // Outlives TearDown, which closes the window.
    std::optional<SeamGuard> uiLanguage_;
};

TEST_P(StartLanguageTest, TheStartLanguageComesFromTheSettingOrTheSystem) {
    const StartCase c = GetParam();
    if (c.stored) WriteIni(QStringLiteral("[MAIN]\r\nLanguage=%1\r\n").arg(QLatin1String(c.stored)));
    // Has to come before Open(), as the window settles its language while starting.
    uiLanguage_.emplace(ReplaceUserDefaultUILanguage(static_cast<std::uint16_t>(c.uiLanguage)));
    TfrmMain& w = Open();
    EXPECT_EQ(Ui(w).cbxLanguages->currentText(), QString::fromUtf8(c.shown));
    CloseAndDestroy();
    EXPECT_EQ(IniValue(QStringLiteral("MAIN"), QStringLiteral("Language")), QString::number(c.storedAfter));
}

// With nothing stored the system decides: 1058 starts in Russian and saves 1049, 1046 gives 2070,
// and 3084 ends in English. A stored -5 counts as no setting, so the system's 1041 wins, while 0
// gives English even on a 1049 system. A stored 1041 beats the system's language.
INSTANTIATE_TEST_SUITE_P(Languages, StartLanguageTest,
                         ::testing::Values(StartCase{nullptr, 1058, "Russian (Русский)", 1049},
                                           StartCase{nullptr, 3084, "English", 1033},
                                           StartCase{nullptr, 1046, "Portuguese (Português)", 2070},
                                           StartCase{"-5", 1041, "Japanese (日本語)", 1041},
                                           StartCase{"0", 1049, "English", 1033},
                                           StartCase{"1041", 1049, "Japanese (日本語)", 1041}));

}  // namespace
}  // namespace kw::test
