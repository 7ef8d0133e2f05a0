#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "support/Error.h"
#include "support/Text.h"
#include "ui/Core.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class QToolButton;

namespace kw {

class Dialogs;
class TMyHintWindow;
class TPageList;

// The main window: the page list on the left, one of six page panels beside it, the status bar below.
class TfrmMain : public QMainWindow, public GeneratorHost, public PatternPageView {
    Q_OBJECT
public:
    static constexpr int WindowWidth = 428;  // the outer width the window is set to
    static constexpr int FrameBorder = 4;    // of the fixed single border, each side
    static constexpr int ClientWidth = WindowWidth - 2 * FrameBorder;
    static constexpr int PagesHeight = 312;
    static constexpr int StatusHeight = 18;
    static constexpr int ClientHeight = PagesHeight + StatusHeight;
    static constexpr int HintDelayMs = 150;

    enum Page { PageSimple, PagePattern, PagePronounceable, PageList, PageSettings, PageAbout, PageCount };
    enum Icon { IconStop = 6, IconGenerate = 7 };

    // The settings file of an executable: its path with the extension replaced by ".ini".
    static QString IniPathFor(const QString& executablePath);

    explicit TfrmMain(const QString& iniPath, QWidget* parent = nullptr);
    ~TfrmMain() override;

    void SetDialogs(Dialogs* dialogs) { dialogs_ = dialogs; }
    Settings* settings() const { return settings_.get(); }
    PasswordGenerator* generator() const { return generator_.get(); }
    int SelectedPage() const;
    const PatternProfile* ProfileAt(int row) const;

    // The text of the password box's pop-up hint and where it goes (screen coordinates), or nothing when
    // the whole password is visible or the box is empty.
    std::optional<std::pair<QString, QPoint>> PasswordHint() const;
    TMyHintWindow* hintWindow() const { return hintWindow_; }

    void ApplyLanguage();
    void ApplyStayOnTop(bool onTop);

    // GeneratorHost
    void SetPageListEnabled(bool enabled) override;
    void SetListButtonCaption(std::u16string_view caption) override;
    void ProcessPendingEvents() override;
    void ShowWarning(std::u16string_view text, std::u16string_view caption) override;

    // PatternPageView
    void ShowWarning(const std::u16string& text) override;
    bool AskConfirmation(const std::u16string& text) override;
    void FocusProfileBox() override;
    void ProfileRowsChanged(const ProfileBox& box) override;
    void LoadProfile(const PatternProfile& profile) override;

    // The window's controls; tests and the settings code reach them directly.
    TPageList* lvPages = nullptr;
    QWidget* pnlSimple = nullptr;
    QWidget* pnlPattern = nullptr;
    QWidget* pnlPronounceable = nullptr;
    QWidget* pnlList = nullptr;
    QWidget* pnlSettings = nullptr;
    QWidget* pnlAbout = nullptr;
    QStatusBar* StatusBar = nullptr;
    std::vector<QIcon> IconsList;

    QLabel* pnlSimpleDescr = nullptr;
    QGroupBox* gbxSimpleParam = nullptr;
    QLabel* lblSimplePasswordLength = nullptr;
    QComboBox* cbxSimplePasswordLength = nullptr;
    QCheckBox* chkUseLowCase = nullptr;
    QCheckBox* chkUseUpCase = nullptr;
    QCheckBox* chkUseDigits = nullptr;
    QCheckBox* chkUseSpecial = nullptr;
    QCheckBox* chkExcludeSymbolsSimple = nullptr;
    QLineEdit* edtExcludeSymbolsSimple = nullptr;
    QToolButton* btnSimpleDefaultExclusive = nullptr;

    QLabel* pnlPatternDescr = nullptr;
    QGroupBox* gbxPatternParam = nullptr;
    QLabel* lblPatternProfile = nullptr;
    QComboBox* cbxPatternProfile = nullptr;
    QToolButton* btnSaveProfile = nullptr;
    QToolButton* btnDeleteProfile = nullptr;
    QLabel* lblPattern = nullptr;
    QLineEdit* edtPattern = nullptr;
    QToolButton* btnPatternHelp = nullptr;
    QCheckBox* chkShuffle = nullptr;
    QCheckBox* chkExcludeSymbolsPattern = nullptr;
    QLineEdit* edtExcludeSymbolsPattern = nullptr;
    QToolButton* btnPatternDefaultExclusive = nullptr;

    QLabel* pnlPronounceableDescr = nullptr;
    QGroupBox* gbxPronounParam = nullptr;
    QLabel* lblPronounPasswordLength = nullptr;
    QComboBox* cbxPronounPasswordLength = nullptr;
    QRadioButton* radLowerCase = nullptr;
    QRadioButton* radUpperCase = nullptr;
    QRadioButton* radMixedCase = nullptr;
    QCheckBox* chkUseSubstitution = nullptr;
    QWidget* pnlSubstitutionMethod = nullptr;
    QRadioButton* radSubstitutionSingle = nullptr;
    QRadioButton* radSubstitutionMulti = nullptr;

    QGroupBox* gbxPassword = nullptr;
    QLineEdit* edtPassword = nullptr;
    QPushButton* btnGenerate = nullptr;
    QPushButton* btnCopyPasswordToClipboard = nullptr;

    QLabel* pnlListDescr = nullptr;
    QGroupBox* gbxListParam = nullptr;
    QLabel* lblPswListProfile = nullptr;
    QComboBox* cbxPswListProfile = nullptr;
    QLabel* lblPswListCount = nullptr;
    QLineEdit* edtPswListCount = nullptr;
    QGroupBox* gbxPasswords = nullptr;
    QPlainTextEdit* memPasswordsList = nullptr;
    QPushButton* btnGenerateList = nullptr;
    QPushButton* btnSavePasswordsList = nullptr;
    QPushButton* btnCopyPasswordsList = nullptr;

    QLabel* pnlSettingsDescr = nullptr;
    QGroupBox* gbxView = nullptr;
    QLabel* lblLanguage = nullptr;
    QComboBox* cbxLanguages = nullptr;
    QToolButton* btnAboutTranslator = nullptr;
    QCheckBox* chkStayOnTop = nullptr;
    QGroupBox* gbxSecurity = nullptr;
    QCheckBox* chkClearClipboardOnExit = nullptr;

    QLabel* imgAboutProgramm = nullptr;
    QLabel* lblAppVersion = nullptr;
    QGroupBox* gbxProgrammAuthorInfo = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* imgAuthorUrl = nullptr;
    QLabel* lblAuthorUrl = nullptr;
    QLabel* imgAuthorEmail = nullptr;
    QLabel* lblAuthorEmail = nullptr;
    QLabel* lblIconsAuthor = nullptr;
    QLabel* imgIconsAuthorUrl = nullptr;
    QLabel* lblIconsAuthorUrl = nullptr;
    QGroupBox* gbxLicenseInfo = nullptr;
    QLabel* lblLicenseInfo = nullptr;
    QPushButton* btnDonate = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Window layout (UnitMainLayout.cpp).
    void CreateControls();
    void CreateFrame();
    void CreateSimplePage();
    void CreatePatternPage();
    void CreatePronounceablePage();
    void CreatePasswordBox();
    void CreateListPage();
    void CreateSettingsPage();
    void CreateAboutPage();
    void ConnectHandlers();
    void ColorHeaders();

    // Runs a handler; an error it raises goes to the application-wide handler right here, so that it never
    // unwinds through Qt's own code (the application object's notify is the net for everything else).
    template <class Body>
    void Guard(Body&& body) {
        try {
            body();
        } catch (const Exception& e) {
            ReportError(e.Message());
        } catch (const std::exception& e) {
            ReportError(FromUtf8(e.what()));
        }
    }
    template <class... Args>
    auto Guarded(void (TfrmMain::*handler)(Args...)) {
        return [this, handler](Args... args) { Guard([&] { (this->*handler)(args...); }); };
    }
    void ReportError(const std::u16string& message);

    // Start-up and shutdown.
    void FormShow();
    void FormClose();
    void ApplicationError(const std::u16string& message);

    // Stored settings into the controls and back.
    void ApplyMainSettings();
    void ApplyLanguageSetting();
    void ApplySimpleSettings();
    void LoadProfiles();
    void ApplyPronounceableSettings();
    void ApplyListSettings();
    void SaveNumericFields();

    // Handlers.
    void lvPagesSelect(int row);
    void btnGenerateClick();
    void btnCopyPasswordToClipboardClick();
    void btnCopyPasswordsListClick();
    void edtExcludeSymbolsSimpleChange();
    void LengthCheck(QComboBox* box);
    void CountCheck();
    void SimpleClassesClick();
    void chkExcludeSymbolsSimpleClick();
    void btnSimpleDefaultExclusiveClick();
    void cbxPatternProfileSelect();
    void btnSaveProfileClick();
    void btnDeleteProfileClick();
    void chkExcludeSymbolsPatternClick();
    void btnPatternDefaultExclusiveClick();
    void CaseModeClick();
    void chkUseSubstitutionClick();
    void SubstitutionMethodClick();
    void cbxLanguagesSelect();
    void btnAboutTranslatorClick();
    void chkStayOnTopClick();
    void chkClearClipboardOnExitClick();
    void cbxPswListProfileSelect();
    void OpenLink(const QString& target);
    void MailLink(const QString& target);
    void btnPatternHelpClick();
    void btnDonateClick();

    PatternOptions PatternPageOptions() const;
    void ShowPasswordHint();
    void PlaceLengthBox(QLabel* label, QComboBox* box);
    void Warn(const QString& text);
    bool Ask(const QString& text);
    QString T(int id) const;

    std::unique_ptr<Settings> settings_;
    std::unique_ptr<PasswordGenerator> generator_;
    // The rows of cbxPatternProfile and their profiles; row 0 is the built-in default profile.
    ProfileBox profileBox_;
    Dialogs* dialogs_;
    TMyHintWindow* hintWindow_ = nullptr;
    QTimer* hintTimer_ = nullptr;
    bool shown_ = false;
    bool closing_ = false;
};

// "FileVersion" of the running executable's version block; empty when it carries none.
std::u16string OwnFileVersion();

// The one main window of the process, or null.
TfrmMain* MainWindow();

}  // namespace kw
