// The main window's frame: start-up, show, close and destroy sequences, hints, stay on top, the page list
// and the application-wide error handler.
#include "ui/UnitMain.h"

#include <filesystem>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QWindow>

#include "support/Error.h"
#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/StringHelpers.h"
#include "ui/AboutPage.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/KwApplication.h"
#include "ui/ListPage.h"
#include "ui/MyHintWindow.h"
#include "ui/PageList.h"
#include "ui/PassphrasePage.h"
#include "ui/PatternPage.h"
#include "ui/PronounceablePage.h"
#include "ui/QtResources.h"
#include "ui/QtText.h"
#include "ui/SettingsPage.h"
#include "ui/SimplePage.h"
#include "ui/SitePage.h"
#include "ui/StartupPhases.h"
#include "ui/UnitBrowser.h"

namespace kw {

namespace {
TfrmMain* mainWindow = nullptr;
std::optional<bool> positionReportingOverride;

bool PositionReported() {
    return positionReportingOverride.value_or(PlatformReportsWindowPosition(QGuiApplication::platformName()));
}
}  // namespace

bool PlatformReportsWindowPosition(const QString& platformName) {
    // Wayland keeps window positions to the compositor: Qt reports 0,0 or the last position asked for.
    return !platformName.startsWith(QStringLiteral("wayland"));
}

SeamGuard ReplacePositionReporting(std::optional<bool> reports) {
    return SeamGuard(positionReportingOverride, reports);
}

TfrmMain* MainWindow() {
    return mainWindow;
}

void ReportHandlerError(const std::u16string& message) {
    if (auto* app = qobject_cast<KwApplication*>(QCoreApplication::instance()))
        app->HandleError(message);
    else if (mainWindow)
        mainWindow->ApplicationError(message);
}

QString TfrmMain::IniPathFor(const QString& executablePath) {
    return ToQ(Settings::IniPathFor(std::filesystem::path(FromQ(executablePath))).u16string());
}

TfrmMain::TfrmMain(const QString& iniPath, QWidget* parent)
    : QMainWindow(parent), dialogs_(&Dialogs::Standard()) {
    InitQtResources();  // the pictures
    CreateFrame();
    CreatePages();
    UseDesignedFont();
    CreateEntropyField();
    mainWindow = this;
    if (auto* app = qobject_cast<KwApplication*>(QCoreApplication::instance()))
        app->SetErrorHandler([this](const std::u16string& message) { ApplicationError(message); });
    settings_ = std::make_unique<Settings>(std::filesystem::path(FromQ(iniPath)));

    // Only the password box pops up a hint: after 150 ms, kept until the pointer leaves the box. Every
    // control's hint goes to the status bar through its status tip.
    hintWindow_ = new TMyHintWindow(edtPassword->font(), this);
    hintWindow_->hide();
    hintTimer_ = new QTimer(this);
    hintTimer_->setSingleShot(true);
    hintTimer_->setInterval(HintDelayMs);
    connect(hintTimer_, &QTimer::timeout, this, Guarded(this, &TfrmMain::ShowPasswordHint));
    edtPassword->installEventFilter(this);

    clipboardTimer_ = new QTimer(this);
    clipboardTimer_->setObjectName(QStringLiteral("tmrClearClipboard"));
    clipboardTimer_->setSingleShot(true);
    connect(clipboardTimer_, &QTimer::timeout, this, Guarded(this, &TfrmMain::ClearOwnClipboard));

    connect(lvPages, &TPageList::PageSelected, this, Guarded(this, &TfrmMain::lvPagesSelect));
    connect(btnGenerate, &QPushButton::clicked, this, Guarded(this, &TfrmMain::btnGenerateClick));
    connect(btnCopyPasswordToClipboard, &QPushButton::clicked, this,
            Guarded(this, &TfrmMain::btnCopyPasswordToClipboardClick));
    connect(pnlSettings, &SettingsPage::LanguageChanged, this, &TfrmMain::LanguageChanged);
    connect(pnlSettings, &SettingsPage::StayOnTopChanged, this, &TfrmMain::ApplyStayOnTop);
    connect(pnlSettings, &SettingsPage::ClearAfterCopyChanged, this, &TfrmMain::ClearAfterCopyChanged);
    CreateShortcuts();
}

TfrmMain::~TfrmMain() {
    if (auto* app = qobject_cast<KwApplication*>(QCoreApplication::instance())) app->SetErrorHandler({});
    settings_.reset();  // writes the settings file
    generator_.reset();
    // The pages, the profiles among them, go with the window's children.
    if (mainWindow == this) mainWindow = nullptr;
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    MarkStartupPhase("show-event");
    Guard([this] { FormShow(); });
    MarkStartupPhase("form-show");
    PrintStartupPhases();
#ifdef KW_STARTUP_TIMING
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
#endif
}

void TfrmMain::FormShow() {
    pnlSettings->AddLanguageRows();
    pnlList->AddMethodRows();
    btnGenerate->setIcon(IconsList[IconGenerate]);
    setFixedWidth(ClientWidth);

    ApplyMainSettings();
    for (WindowPage* page : pages_) page->ApplySettings();
    ApplyLanguage();
    lvPages->setCurrentRow(PageSimple);
    lvPagesSelect(PageSimple);
    for (WindowPage* page : pages_) page->ColorHeader();
    generator_ = std::make_unique<PasswordGenerator>(WindowHooks());
    // The settings file is there but unreadable: it is left as it is, so this run's changes are not saved.
    // Said once, after the window has appeared.
    if (settings_->CannotSave())
        QTimer::singleShot(0, this, [this] {
            Warn(ToQ(FormatText(Text(TextId::SettingsNotRead), {settings_->FileName().u16string()})));
        });
    // Read, but it cannot be written there (a write-protected stick, a folder the user may only read):
    // the run goes on with these settings, and the file is left exactly as it is. Probed after the first
    // show, which the file system is not to delay.
    else
        QTimer::singleShot(0, this, [this] {
            if (!settings_->FileCanBeWritten())
                Warn(ToQ(FormatText(Text(TextId::SettingsNotWritable), {settings_->FileName().u16string()})));
        });
}

void TfrmMain::ApplyMainSettings() {
    pnlSettings->ApplyLanguageSetting();
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    const QRect frame = frameGeometry();
    // Before the window manager has framed the window its outer size is not known yet; the designed
    // outer width and a usual caption stand in for it.
    const int outerWidth = frame.width() > width() ? frame.width() : WindowWidth;
    const int outerHeight = frame.height() > height() ? frame.height() : ClientHeight + 2 * FrameBorder + 22;
    const WindowPosition position = settings_->GetMainPosition(
        {screen.x(), screen.y(), screen.width(), screen.height()}, {outerWidth, outerHeight});
    pnlSettings->ApplyStayOnTopSetting();
    PlaceFrame(QPoint(position.left, position.top));
    pnlSettings->ApplyClipboardSettings();
}

// The stored position is the frame's: the frame goes there, not the window inside it (which would put
// the window one title bar lower, or its title bar above the screen). A position the described checks
// accept but that leaves part of the window off its screen's usable area is pulled in, so the title bar
// can always be reached: here as far as the frame's size is known, and once more when the window
// manager has framed the window (KeepFrameOnScreen).
void TfrmMain::PlaceFrame(QPoint topLeft) {
    const QRect usable = UsableArea(QRect(topLeft, size()));
    const int left =
        std::clamp(topLeft.x(), usable.left(), std::max(usable.left(), usable.right() + 1 - width()));
    const int top =
        std::clamp(topLeft.y(), usable.top(), std::max(usable.top(), usable.bottom() + 1 - height()));
    // Before the native window exists Qt takes this as the frame's position. Once it exists (the show
    // sequence runs then) it places the inner window there; setting the frame position afterwards keeps
    // the two in step, so showing the window does not undo it.
    move(left, top);
    if (QWindow* window = windowHandle()) window->setFramePosition(QPoint(left, top));
    placing_ = true;
}

// The usable area (without panels) of the screen that holds the top middle of `frame`.
QRect TfrmMain::UsableArea(const QRect& frame) const {
    QScreen* screen = QGuiApplication::screenAt(QPoint(frame.center().x(), frame.top()));
    if (!screen) screen = QGuiApplication::screenAt(frame.topLeft());
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

void TfrmMain::KeepFrameOnScreen() {
    const QRect frame = frameGeometry();
    if (!placing_ || frame == geometry()) return;  // not framed yet
    placing_ = false;
    const QRect usable = UsableArea(frame);
    if (usable.contains(frame)) return;
    move(std::clamp(frame.left(), usable.left(), std::max(usable.left(), usable.right() + 1 - frame.width())),
         std::clamp(frame.top(), usable.top(), std::max(usable.top(), usable.bottom() + 1 - frame.height())));
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        Guard([this] { FormClose(); });
    }
    hintWindow_->hide();
    event->accept();
}

void TfrmMain::FormClose() {
    // A list run in progress stops with the window.
    pnlList->RequestStop();
    // The window manager may have framed the window after the last move was reported.
    SaveMainPosition();
    if (shown_)
        for (WindowPage* page : pages_) page->SaveFields();
    if (pnlSettings->ClearClipboardOnExit()) ClearOwnClipboard();
}

void TfrmMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    KeepFrameOnScreen();
    SaveMainPosition();
}

// Left and Top are the frame's, title bar included. A platform that cannot tell where the window is leaves
// the stored position as it was, for the desktop that can.
void TfrmMain::SaveMainPosition() {
    if (!shown_ || !settings_ || !isVisible() || !PositionReported()) return;
    const QPoint frame = frameGeometry().topLeft();
    settings_->SaveMainPosition(frame.x(), frame.y());
}

void TfrmMain::ApplicationError(const std::u16string& message) {
    dialogs_->Error(this, ToQ(BuiltInString(BuiltInId::UnhandledError) + message));
    close();
    // Also ends the program when the error came before the message loop ran.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TfrmMain::ReportError(const std::u16string& message) {
    if (auto* app = qobject_cast<KwApplication*>(QCoreApplication::instance()))
        app->HandleError(message);
    else
        ApplicationError(message);
}

void TfrmMain::ApplyStayOnTop(bool onTop) {
    const Qt::WindowFlags flags =
        onTop ? (windowFlags() | Qt::WindowStaysOnTopHint) : (windowFlags() & ~Qt::WindowStaysOnTopHint);
    if (QWindow* window = windowHandle()) {
        // Changing the flags of a created window through QWidget would hide it.
        overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

void TfrmMain::ClearAfterCopyChanged(bool on) {
    // Switched off: a clearing already on its way is not wanted any more.
    if (!on) clipboardTimer_->stop();
}

int TfrmMain::SelectedPage() const {
    return lvPages->currentRow();
}

void TfrmMain::lvPagesSelect(int row) {
    for (QWidget* page : pages_) page->hide();
    gbxPassword->hide();
    Check(row >= 0 && row < PageCount, "UnitMain", 426);
    WindowPage* page = pages_[static_cast<std::size_t>(row)];
    page->PageShown();
    page->show();
    if (row <= LastPasswordPage) {
        gbxPassword->setParent(page);
        // Only the Passphrase page shows its password on two lines; the buttons make room below them.
        const bool phrase = row == PagePassphrase;
        edtPassword->setVisible(!phrase);
        edtPassphrase->setVisible(phrase);
        btnGenerate->move(btnGenerate->x(), phrase ? PhraseButtonsTop : ButtonsTop);
        btnCopyPasswordToClipboard->move(btnCopyPasswordToClipboard->x(),
                                         phrase ? PhraseButtonsTop : ButtonsTop);
        ShowMadePassword(row);
        gbxPassword->show();
    }
}

PasswordPage* TfrmMain::MethodPage(int row) const {
    if (row < 0 || row > LastPasswordPage) return nullptr;
    return static_cast<PasswordPage*>(pages_[static_cast<std::size_t>(row)]);
}

const PatternProfile* TfrmMain::ProfileAt(int row) const {
    return pnlPattern->ProfileAt(row);
}

// ---- password hint

std::optional<std::pair<QString, QPoint>> TfrmMain::PasswordHint() const {
    const QString text = edtPassword->text();
    if (text.isEmpty()) return std::nullopt;
    QStyleOptionFrame option;
    option.initFrom(edtPassword);
    option.lineWidth =
        edtPassword->hasFrame() ? edtPassword->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QRect contents =
        edtPassword->style()->subElementRect(QStyle::SE_LineEditContents, &option, edtPassword);
    const int clientWidth = contents.width() - 4;  // the line edit's own side margins
    if (clientWidth >= QFontMetrics(edtPassword->font()).horizontalAdvance(text)) return std::nullopt;
    const QPoint inGroup(edtPassword->x(), edtPassword->y() - edtPassword->height());
    return std::make_pair(text, gbxPassword->mapToGlobal(inGroup));
}

void TfrmMain::ShowPasswordHint() {
    if (auto hint = PasswordHint()) hintWindow_->ShowAt(hint->second, hint->first);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtPassword) {
        if (event->type() == QEvent::Enter) {
            hintTimer_->start();
        } else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) {
            hintTimer_->stop();
            hintWindow_->hide();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- what the engine sees of the window

void TfrmMain::SetPageListEnabled(bool enabled) {
    lvPages->setEnabled(enabled);
}

void TfrmMain::BringToFront() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

GeneratorHooks TfrmMain::WindowHooks() {
    GeneratorHooks hooks;
    hooks.progress = [this](const RunProgress& progress) { ShowRunProgress(progress); };
    hooks.shouldStop = [this] { return pnlList->StopRequested(); };
    hooks.patternCut = [this](int limit) { Warn(ToQ(PatternCutText(limit))); };
    return hooks;
}

void TfrmMain::ShowRunProgress(const RunProgress& progress) {
    // Only the list page can act during a run.
    if (progress.stage == RunProgress::Started) SetPageListEnabled(false);
    pnlList->ShowRunProgress(progress);
    // Cancel and closing the window come in here.
    if (progress.stage == RunProgress::Advanced) QCoreApplication::processEvents();
    if (progress.stage == RunProgress::Ended) SetPageListEnabled(true);
}

void TfrmMain::Warn(const QString& text) {
    dialogs_->Warning(this, text, T(TextId::Error));
}

bool TfrmMain::Ask(const QString& text) {
    return dialogs_->Question(this, text, T(TextId::Confirmation));
}

QString TfrmMain::T(int id) const {
    return ToQ(Text(id));
}

}  // namespace kw
