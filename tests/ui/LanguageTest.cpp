#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <map>

#include "WindowFixture.h"
#include "support/UiLanguage.h"
#include "ui/PageList.h"

namespace kw::test {
namespace {

// Every caption, hint and list text the window shows, by control.
std::map<std::pair<const QObject*, int>, QString> Texts(const TfrmMain& w) {
    std::map<std::pair<const QObject*, int>, QString> texts;
    for (const QWidget* control : w.findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<const QLabel*>(control)) texts[{control, 0}] = label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(control))
            texts[{control, 0}] = button->text();
        if (auto* box = qobject_cast<const QGroupBox*>(control)) texts[{control, 0}] = box->title();
        if (!control->statusTip().isEmpty()) texts[{control, 1}] = control->statusTip();
    }
    for (int row = 0; row < w.lvPages->count(); ++row)
        texts[{w.lvPages, 10 + row}] = w.lvPages->item(row)->text();
    for (int row = 0; row < w.cbxPswListProfile->count(); ++row)
        texts[{w.cbxPswListProfile, 20 + row}] = w.cbxPswListProfile->itemText(row);
    return texts;
}

void Pick(TfrmMain& w, int langId) {
    for (int row = 0; row < w.cbxLanguages->count(); ++row) {
        w.cbxLanguages->setCurrentIndex(row);
        if (w.cbxLanguages->currentText().isEmpty()) continue;
        auto* entry = reinterpret_cast<const LangInfo*>(w.cbxLanguages->itemData(row).value<quintptr>());
        if (entry->langId == langId) {
            emit w.cbxLanguages->activated(row);
            return;
        }
    }
    FAIL() << "no language " << langId;
}

TEST_F(WindowTest, LanguageBoxListsTheShippedLanguagesSorted) {
    TfrmMain& w = Open();
    QStringList names;
    for (int row = 0; row < w.cbxLanguages->count(); ++row) names << w.cbxLanguages->itemText(row);
    EXPECT_EQ(names,
              QStringList({QStringLiteral("Chinese Simplified (简体中文)"), QStringLiteral("Czech (Český)"),
                           QStringLiteral("English"), QStringLiteral("French (Français)"),
                           QStringLiteral("Italian (Italiano)"), QStringLiteral("Japanese (日本語)"),
                           QStringLiteral("Portuguese (Português)"), QStringLiteral("Russian (Русский)")}));
}

TEST_F(WindowTest, SwitchingLanguageRewritesEveryCaptionAndComesBack) {
    WriteIni(QStringLiteral("[MAIN]\r\nLanguage=1033\r\n[LIST]\r\nProfile=1\r\n"));
    TfrmMain& w = Open();
    const auto english = Texts(w);
    EXPECT_EQ(w.chkStayOnTop->statusTip(), QStringLiteral("Set this window to stay on top"));

    Pick(w, 1049);
    const auto russian = Texts(w);
    int changed = 0;
    for (const auto& [key, text] : english) changed += russian.at(key) != text;
    // 72 interface ids, some bound twice, and the About page's rebuilt texts.
    EXPECT_GE(changed, 75);
    EXPECT_EQ(w.lvPages->item(0)->text(), QStringLiteral("Простой"));
    EXPECT_EQ(w.chkStayOnTop->text(), QStringLiteral("Поверх всех окон"));
    EXPECT_EQ(w.btnGenerate->text(), QStringLiteral("Сгенерировать"));
    EXPECT_EQ(w.cbxPswListProfile->currentIndex(), 1);
    EXPECT_EQ(w.cbxPswListProfile->currentText(), QStringLiteral("Шаблон"));
    for (auto [label, box] : {std::pair{w.lblSimplePasswordLength, w.cbxSimplePasswordLength},
                              std::pair{w.lblPronounPasswordLength, w.cbxPronounPasswordLength}})
        EXPECT_EQ(box->x(), label->x() + label->sizeHint().width() + 6);
    // The translator button shows the file's author under the translated caption: the credit, a line
    // break, and where to send corrections.
    ASSERT_TRUE(w.btnAboutTranslator->isEnabled());
    w.btnAboutTranslator->click();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("information"));
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral(
                  "Перевод: проект Keywright\nОб ошибках перевода пишите на support@keywright.example."));

    Pick(w, 1033);
    EXPECT_EQ(Texts(w), english);
    CloseAndDestroy();
    EXPECT_EQ(IniValue(QStringLiteral("MAIN"), QStringLiteral("Language")), QStringLiteral("1033"));
}

struct StartCase {
    const char* stored;  // MAIN/Language, or null for none
    int uiLanguage;
    const char* shown;
    int storedAfter;
};

class StartLanguageTest : public WindowTest, public ::testing::WithParamInterface<StartCase> {
protected:
    void TearDown() override {
        WindowTest::TearDown();
        OverrideUserDefaultUILanguage(0);
    }
};

TEST_P(StartLanguageTest, TheStartLanguageComesFromTheSettingOrTheSystem) {
    const StartCase c = GetParam();
    if (c.stored) WriteIni(QStringLiteral("[MAIN]\r\nLanguage=%1\r\n").arg(QLatin1String(c.stored)));
    OverrideUserDefaultUILanguage(static_cast<std::uint16_t>(c.uiLanguage));
    TfrmMain& w = Open();
    EXPECT_EQ(w.cbxLanguages->currentText(), QString::fromUtf8(c.shown));
    CloseAndDestroy();
    EXPECT_EQ(IniValue(QStringLiteral("MAIN"), QStringLiteral("Language")), QString::number(c.storedAfter));
}

INSTANTIATE_TEST_SUITE_P(Languages, StartLanguageTest,
                         ::testing::Values(StartCase{nullptr, 1058, "Russian (Русский)", 1049},
                                           StartCase{nullptr, 3084, "English", 1033},
                                           StartCase{nullptr, 1046, "Portuguese (Português)", 2070},
                                           StartCase{"-5", 1041, "Japanese (日本語)", 1041},
                                           StartCase{"0", 1049, "English", 1033},
                                           StartCase{"1041", 1049, "Japanese (日本語)", 1041}));

}  // namespace
}  // namespace kw::test
