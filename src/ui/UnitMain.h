#pragma once

#include <QByteArray>
#include <QIcon>
#include <QMainWindow>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "support/Error.h"
#include "support/Seam.h"
#include "support/StringHelpers.h"
#include "ui/Core.h"
#include "ui/WindowPage.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;

namespace kw {

class AboutPage;
class Dialogs;
class ListPage;
class PassphrasePage;
class SitePage;
class PatternPage;
class PronounceablePage;
class SettingsPage;
class SimplePage;
class TMyHintWindow;
class TPageList;

// The main window: the page list on the left, one of seven pages beside it, the status bar below. Each
// page is a class of its own; the window keeps the page list, the status bar, the password box that the
// password pages share, the clipboard, the generator and the window's life.
class TfrmMain : public QMainWindow, private PageServices {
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
        PageSite,
        PageList,
        PageSettings,
        PageAbout,
        PageCount
    };
    // The pages that make one password and show it in the shared password box.
    static constexpr int LastPasswordPage = PageSite;
    // The top of the password box's buttons; lower below the Passphrase page's two lines.
    static constexpr int ButtonsTop = 50;
    static constexpr int PhraseButtonsTop = 53;
    // The Passphrase page's password box: its font's pixel size, and the smallest it shrinks to.
    static constexpr int PhraseFontSize = 11;
    static constexpr int MinPhraseFontSize = 8;
    // The page icons, then the list run's stop and generate icons.
    enum Icon { IconStop = PageCount, IconGenerate };
    const std::vector<QIcon>& Icons() const { return IconsList; }

    // The settings file of an executable: its path with the extension replaced by ".ini".
    static QString IniPathFor(const QString& executablePath);

    explicit TfrmMain(const QString& iniPath, QWidget* parent = nullptr);
    ~TfrmMain() override;

    void SetDialogs(Dialogs* dialogs) { dialogs_ = dialogs; }
    Settings* settings() const { return settings_.get(); }
    PasswordGenerator* generator() const override { return generator_.get(); }
    int SelectedPage() const;
    // The password page `page` made `password`: the shared box shows it whenever that page is shown
    // (tests show chosen ones).
    void ShowPassword(int page, const std::u16string& password,
                      std::optional<EntropyResult> entropy) override;
    const PatternProfile* ProfileAt(int row) const;

    // The text of the password box's pop-up hint and where it goes (screen coordinates), or nothing when
    // the whole password is visible or the box is empty.
    std::optional<std::pair<QString, QPoint>> PasswordHint() const;
    TMyHintWindow* hintWindow() const { return hintWindow_; }

    // The width the status bar has for a message, the figure hidden; no message is drawn smaller than this.
    int StatusMessageRoom() const;
    static constexpr int MinStatusPixels = 8;

    void ApplyLanguage();
    // Every text ApplyLanguage sets from a text id alone: the window's own, then each page's.
    std::vector<TextBinding> TextBindings() const;
    void ApplyStayOnTop(bool onTop);

    // Leaves the page list usable or not, as a list run does.
    void SetPageListEnabled(bool enabled);

    // Another start over the same settings file asked for this window.
    void BringToFront();

    // The application-wide handler: the message under its preamble, and the window closes.
    void ApplicationError(const std::u16string& message);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the pages get of the window.
    Settings& SettingsFile() const override { return *settings_; }
    Dialogs& dialogs() const override { return *dialogs_; }
    QWidget* Owner() const override { return const_cast<TfrmMain*>(this); }
    void Warn(const QString& text) override;
    bool Ask(const QString& text) override;
    void ShowNothingToDraw(const RequestVerdict& verdict) override;
    // The box shows the last password of the password page `page`.
    void ShowMadePassword(int page);
    void CopySecret(const QString& text) override;
    void ShowStatus(const QString& text) override;
    PasswordPage* MethodPage(int row) const override;
    int MethodPageCount() const override { return LastPasswordPage + 1; }

    std::vector<TextBinding> WindowBindings() const;

    // Window layout (UnitMainLayout.cpp).
    void CreateFrame();
    void CreatePages();
    void CreatePasswordBox();
    void UseDesignedFont();
    void CreateShortcuts();
    void CreateEntropyField();
    void UpdateEntropy();
    void FitStatusMessage(const QString& message);
    std::optional<EntropyResult> ShownEntropy() const;
    void ApplyAccessibleNames();

    // Start-up and shutdown.
    void FormShow();
    void FormClose();
    void SaveMainPosition();
    void ReportError(const std::u16string& message);

    // Stored settings into the controls and back.
    void ApplyMainSettings();
    void PlaceFrame(QPoint topLeft);
    QRect UsableArea(const QRect& frame) const;
    void KeepFrameOnScreen();

    // Handlers.
    void lvPagesSelect(int row);
    void btnGenerateClick();
    void btnCopyPasswordToClipboardClick();
    void RefreshStatusHint();
    void LanguageChanged();
    void ClearAfterCopyChanged(bool on);
    // The generator's hooks: a run's progress drawn on the List page, a stop asked for by Cancel or closing.
    GeneratorHooks WindowHooks();
    void ShowRunProgress(const RunProgress& progress);

    // Empties the clipboard only while it still holds the text this window put there.
    void ClearOwnClipboard();
    static QByteArray ClipboardDigest(const QString& text);
    void ShowPasswordHint();
    void FitPassphrase(const QString& text);
    QString T(int id) const;

    std::unique_ptr<Settings> settings_;
    std::unique_ptr<PasswordGenerator> generator_;
    Dialogs* dialogs_;
    TMyHintWindow* hintWindow_ = nullptr;
    QTimer* hintTimer_ = nullptr;
    QByteArray copiedDigest_;       // of the last text copied, empty when none
    QString nothingToDrawMessage_;  // the reason last shown in the status bar, if any
    // Clears the clipboard a while after a copy when the Settings page asks for it.
    QTimer* clipboardTimer_ = nullptr;
    bool shown_ = false;
    bool placing_ = false;  // placed at start-up; not yet checked against its real frame
    bool closing_ = false;

    std::vector<QIcon> IconsList;
    TPageList* lvPages = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* lblEntropy = nullptr;
    SimplePage* pnlSimple = nullptr;
    PatternPage* pnlPattern = nullptr;
    PronounceablePage* pnlPronounceable = nullptr;
    PassphrasePage* pnlPassphrase = nullptr;
    SitePage* pnlSite = nullptr;
    ListPage* pnlList = nullptr;
    SettingsPage* pnlSettings = nullptr;
    AboutPage* pnlAbout = nullptr;
    std::array<WindowPage*, PageCount> pages_{};
    // The last password of each password page and the strength of the request that made it: the shared
    // box shows the shown page's, so that the figure beside it is always its own.
    struct MadePassword {
        QString text;
        std::optional<EntropyResult> entropy;
    };
    std::array<MadePassword, LastPasswordPage + 1> made_{};
    QGroupBox* gbxPassword = nullptr;
    QLineEdit* edtPassword = nullptr;
    // The Passphrase page's view of the password: two lines, so that a whole phrase shows.
    QPlainTextEdit* edtPassphrase = nullptr;
    QPushButton* btnGenerate = nullptr;
    QPushButton* btnCopyPasswordToClipboard = nullptr;
};

// Whether the windowing system reports where a window is and honours where it is put: not Wayland.
bool PlatformReportsWindowPosition(const QString& platformName);
// Tests decide it instead of the running platform while the guard lasts; nothing gives the platform's
// answer.
SeamGuard ReplacePositionReporting(std::optional<bool> reports);

// The one main window of the process (the help window reaches its settings through it), or null.
TfrmMain* MainWindow();

}  // namespace kw
