#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "support/Error.h"
#include "support/Seam.h"
#include "support/StringHelpers.h"
#include "ui/Core.h"
#include "ui/UnitMainControls.h"

class QComboBox;
class QLabel;
class QTimer;

namespace kw {

class Dialogs;
class TMyHintWindow;

// What the Simple page's controls ask for. The length is as typed: none when it is not a number.
struct SimpleOptions {
    std::optional<int> length;
    bool lower = false;
    bool upper = false;
    bool digits = false;
    bool special = false;
    std::u16string exclusion;  // empty while its box is unchecked
};

// What the Pronounceable page's controls ask for; the length as on the Simple page.
struct PronounceableOptions {
    std::optional<int> length;
    PronounceableCase caseMode = Lower;
    bool substitution = false;
    bool multiSubstitution = false;
};

// One interface text of the window: the control, the property that shows it and the text id that fills it.
struct TextBinding {
    enum Property { Text, Title, StatusTip, Placeholder, AccessibleName, ListRow };
    QWidget* control;
    Property property;
    int id;
    int row = -1;  // ListRow: the list's row
};

// What the control shows in the bound property; nothing when the control has no such property (or row).
std::optional<QString> BoundText(const TextBinding& binding);

// The characters a Pattern page run leaves out: none while the page's exclusion box is unchecked.
inline std::u16string ActiveExclusion(const PatternOptions& options) {
    return options.exclude ? options.exclSymbols : std::u16string();
}

// The main window: the page list on the left, one of seven page panels beside it, the status bar below.
class TfrmMain : public QMainWindow, private TfrmMainControls {
    Q_OBJECT
public:
    static constexpr int WindowWidth = 428;  // the outer width the window is set to
    static constexpr int FrameBorder = 4;    // of the fixed single border, each side
    static constexpr int ClientWidth = WindowWidth - 2 * FrameBorder;
    static constexpr int PagesHeight = 312;
    static constexpr int StatusHeight = 18;
    static constexpr int ClientHeight = PagesHeight + StatusHeight;
    static constexpr int HintDelayMs = 150;

    enum Page {
        PageSimple,
        PagePattern,
        PagePronounceable,
        PagePassphrase,
        PageList,
        PageSettings,
        PageAbout,
        PageCount
    };
    // The pages that make one password and show it in the shared password box.
    static constexpr int LastPasswordPage = PagePassphrase;
    enum Icon { IconStop = PageCount, IconGenerate };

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
    // Every text ApplyLanguage sets from a text id alone, in the order it sets them.
    std::vector<TextBinding> TextBindings() const;
    void ApplyStayOnTop(bool onTop);

    // Leaves the page list usable or not, as a list run does.
    void SetPageListEnabled(bool enabled);

    // Another start over the same settings file asked for this window.
    void BringToFront();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend const TfrmMainControls& TestControls(const TfrmMain& window);

    // What the profile rules need of the Pattern page.
    class PatternPageAdapter final : public PatternPageView {
    public:
        explicit PatternPageAdapter(TfrmMain& window) : window_(window) {}
        void ShowWarning(const std::u16string& text) override;
        bool AskConfirmation(const std::u16string& text) override;
        void FocusProfileBox() override;
        void ProfileRowsChanged(const ProfileBox& box) override;
        void LoadProfile(const PatternProfile& profile) override;

    private:
        TfrmMain& window_;
    };

    // Window layout (UnitMainLayout.cpp).
    void CreateControls();
    void UseDesignedFont();
    void CreateFrame();
    void CreateSimplePage();
    void CreatePatternPage();
    void CreatePronounceablePage();
    void CreatePassphrasePage();
    void CreatePasswordBox();
    void CreateListPage();
    void CreateSettingsPage();
    void CreateAboutPage();
    void ConnectHandlers();
    void NameControls();
    void CreateShortcuts();
    void CreateEntropyField();
    void UpdateEntropy();
    std::optional<EntropyResult> ShownEntropy() const;
    void ApplyAccessibleNames();
    void ApplyListMethodNames();
    void ApplyAboutTexts();
    void LayOutAboutPage();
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
    void SaveMainPosition();
    void ApplicationError(const std::u16string& message);

    // Stored settings into the controls and back.
    void ApplyMainSettings();
    void PlaceFrame(QPoint topLeft);
    QRect UsableArea(const QRect& frame) const;
    void KeepFrameOnScreen();
    void ApplyLanguageSetting();
    void ApplySimpleSettings();
    void LoadProfiles();
    void ApplyPronounceableSettings();
    void ApplyPassphraseSettings();
    void ApplyListSettings();
    void SaveNumericFields();

    // Handlers.
    void lvPagesSelect(int row);
    void btnGenerateClick();
    void btnCopyPasswordToClipboardClick();
    void btnCopyPasswordsListClick();
    void btnSavePasswordsListClick();
    void GenerateList();
    void SetListButton(bool running);
    // The generator's hooks: a run's progress drawn here, a stop asked for by Cancel or closing.
    GeneratorHooks WindowHooks();
    void ShowRunProgress(const RunProgress& progress);
    void edtExcludeSymbolsSimpleChange();
    void LengthCheck(QComboBox* box);
    bool CountCheck();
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
    void WordsCheck();
    void PassphraseCaseClick();
    void chkPassphraseDigitClick();
    void edtPassphraseSeparatorEdited(const QString& text);
    PassphraseOptions PassphrasePageOptions() const;
    // The Simple page's settings; the length as the box reads (checked by LengthCheck).
    SimpleConfig SimplePageConfig() const;
    void chkClearClipboardAfterCopyClick();
    void DelayCheck();
    void cbxLanguagesSelect();
    void RefreshStatusHint();
    void PlaceLink(QLabel* picture, QLabel* label, const QString& anchor);
    void FitVersionLabel();
    void btnAboutTranslatorClick();
    void chkStayOnTopClick();
    void chkClearClipboardOnExitClick();
    void cbxPswListProfileSelect();
    void ProfileRowsChanged(const ProfileBox& box);
    void LoadProfile(const PatternProfile& profile);
    void OpenLink(const QString& target);
    void MailLink(const QString& target);
    void btnPatternHelpClick();
    void btnDonateClick();

    void ShowPassword(const std::u16string& password);
    // The text id saying why the Simple (0) or Pattern (1) settings leave nothing to draw from, or 0.
    int NothingToDraw(int method) const;
    void ShowNothingToDraw(int textId);
    // The longest line a list run of that method can make with the page's settings.
    std::uint64_t LongestListLine(int method) const;
    // False (and, when asked, a warning) when a list of that many lines cannot fit in the memory available.
    bool ListFitsInMemory(long long count, bool warn);
    // Puts a password (or the list) on the clipboard, marked as secret for clipboard managers.
    void CopySecret(const QString& text);
    // Empties the clipboard only while it still holds the text this window put there.
    void ClearOwnClipboard();
    static QByteArray ClipboardDigest(const QString& text);

    // Each password page's controls, read in one place for Generate, the list run and the entropy field.
    SimpleOptions SimplePageOptions() const;
    PatternOptions PatternPageOptions() const;
    PronounceableOptions PronounceablePageOptions() const;
    // The checked case button; none checked is an internal error.
    PronounceableCase CheckedCaseMode() const;
    void ShowPasswordHint();
    // A box right of its label, which sizes itself to its caption.
    void PlaceLengthBox(QLabel* label, QWidget* box);
    void Warn(const QString& text);
    bool Ask(const QString& text);
    QString T(int id) const;

    std::unique_ptr<Settings> settings_;
    std::unique_ptr<PasswordGenerator> generator_;
    // The rows of cbxPatternProfile and their profiles; row 0 is the built-in default profile.
    ProfileBox profileBox_;
    Dialogs* dialogs_;
    PatternPageAdapter patternPage_{*this};
    TMyHintWindow* hintWindow_ = nullptr;
    QTimer* hintTimer_ = nullptr;
    QByteArray copiedDigest_;       // of the last text copied, empty when none
    QString nothingToDrawMessage_;  // the reason last shown in the status bar, if any
    // Clears the clipboard a while after a copy when the Settings page asks for it.
    QTimer* clipboardTimer_ = nullptr;
    bool shown_ = false;
    // The About page is laid out when it is shown: measuring its texts loads fonts no other page uses.
    bool aboutStale_ = true;
    bool placing_ = false;  // placed at start-up; not yet checked against its real frame
    bool closing_ = false;
    bool stopRequested_ = false;  // the run in progress is to end after its current password
};

// The list page's Generate button during a run: text 410 and the per cent, "Cancel (07%)".
QString ListProgressCaption(int percent);

// Whether the windowing system reports where a window is and honours where it is put: not Wayland.
bool PlatformReportsWindowPosition(const QString& platformName);
// Tests decide it instead of the running platform while the guard lasts; nothing gives the platform's
// answer.
SeamGuard ReplacePositionReporting(std::optional<bool> reports);

// "FileVersion" of the running executable's version block; empty when it carries none.
std::u16string OwnFileVersion();

// The one main window of the process (the help window reaches its settings through it), or null.
TfrmMain* MainWindow();

// The window's controls, for tests.
const TfrmMainControls& TestControls(const TfrmMain& window);

}  // namespace kw
