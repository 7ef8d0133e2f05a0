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
#include "ui/Dialogs.h"
#include "ui/KwApplication.h"
#include "ui/LinesView.h"
#include "ui/MyHintWindow.h"
#include "ui/PageList.h"
#include "ui/QtResources.h"
#include "ui/QtText.h"
#include "ui/StartupPhases.h"

namespace kw {

namespace {

// Opening a drop-down or switching to another window does not leave a control; the focus stays with it.
bool LeavesControl(Qt::FocusReason reason) {
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// The About page's banner is decoded when the page is first shown, not at start-up: the page rarely is.
void ShowBanner(QLabel* image) {
    if (!image->pixmap().isNull()) return;
    const QIcon banner = PictureIcon(QStringLiteral(":/pictures/banner"), QSize(274, 62));
    image->setPixmap(banner.pixmap(QSize(274, 62), qApp->devicePixelRatio()));
}

QCollator CaseInsensitiveCollator() {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

}  // namespace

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

const TfrmMainControls& TestControls(const TfrmMain& window) {
    return window;
}

QString TfrmMain::IniPathFor(const QString& executablePath) {
    return ToQ(Settings::IniPathFor(std::filesystem::path(FromQ(executablePath))).u16string());
}

TfrmMain::TfrmMain(const QString& iniPath, QWidget* parent)
    : QMainWindow(parent),
      // Profile names sort as the user's language sorts them, letter case ignored.
      profileBox_([collator = CaseInsensitiveCollator()](std::u16string_view a, std::u16string_view b) {
          return collator.compare(ToQ(a), ToQ(b));
      }),
      dialogs_(&Dialogs::Standard()) {
    InitQtResources();  // the pictures
    CreateControls();
    CreateEntropyField();
    NameControls();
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
    connect(hintTimer_, &QTimer::timeout, this, Guarded(&TfrmMain::ShowPasswordHint));
    edtPassword->installEventFilter(this);

    clipboardTimer_ = new QTimer(this);
    clipboardTimer_->setObjectName(QStringLiteral("tmrClearClipboard"));
    clipboardTimer_->setSingleShot(true);
    connect(clipboardTimer_, &QTimer::timeout, this, Guarded(&TfrmMain::ClearOwnClipboard));

    ConnectHandlers();
    CreateShortcuts();
}

TfrmMain::~TfrmMain() {
    if (auto* app = qobject_cast<KwApplication*>(QCoreApplication::instance())) app->SetErrorHandler({});
    settings_.reset();  // writes the settings file
    generator_.reset();
    cbxPatternProfile->clear();
    profileBox_.Clear();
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
    for (const auto& owned : language.languages()) {
        const LangInfo* entry = owned.get();
        Check(entry != nullptr, "UnitMain", 181);
        const QString name = ToQ(entry->name);
        // The language box keeps its rows sorted by text.
        int row = 0;
        while (row < cbxLanguages->count() &&
               QString::localeAwareCompare(cbxLanguages->itemText(row), name) <= 0)
            ++row;
        cbxLanguages->insertItem(row, name, entry->langId);
    }
    for (int i = 0; i <= LastPasswordPage; ++i) cbxPswListProfile->insertItem(i, QString());
    btnGenerate->setIcon(IconsList[IconGenerate]);
    btnGenerateList->setIcon(IconsList[IconGenerate]);
    setFixedWidth(ClientWidth);

    ApplyMainSettings();
    ApplySimpleSettings();
    LoadProfiles();
    ApplyPronounceableSettings();
    ApplyPassphraseSettings();
    ApplyListSettings();
    ApplyLanguage();
    lvPages->setCurrentRow(PageSimple);
    lvPagesSelect(PageSimple);
    ColorHeaders();
    generator_ = std::make_unique<PasswordGenerator>(WindowHooks());
    // The settings file is there but unreadable: it is left as it is, so this run's changes are not saved.
    // Said once, after the window has appeared.
    if (settings_->CannotSave())
        QTimer::singleShot(0, this, [this] {
            Warn(ToQ(FormatText(Text(TextId::SettingsNotRead), {settings_->FileName().u16string()})));
        });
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
    stopRequested_ = true;
    // The window manager may have framed the window after the last move was reported.
    SaveMainPosition();
    if (shown_) SaveNumericFields();
    if (chkClearClipboardOnExit->isChecked()) ClearOwnClipboard();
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

void TfrmMain::chkStayOnTopClick() {
    ApplyStayOnTop(chkStayOnTop->isChecked());
    settings_->SetStayOnTop(chkStayOnTop->isChecked());
}

void TfrmMain::chkClearClipboardOnExitClick() {
    settings_->SetClearClipboard(chkClearClipboardOnExit->isChecked());
}

void TfrmMain::chkClearClipboardAfterCopyClick() {
    const bool on = chkClearClipboardAfterCopy->isChecked();
    lblClearClipboardDelay->setEnabled(on);
    edtClearClipboardDelay->setEnabled(on);
    settings_->SetClearClipboardAfterCopy(on);
    // Switched off: a clearing already on its way is not wanted any more.
    if (!on) clipboardTimer_->stop();
}

int TfrmMain::SelectedPage() const {
    return lvPages->currentRow();
}

void TfrmMain::lvPagesSelect(int row) {
    QWidget* pages[PageCount] = {pnlSimple, pnlPattern,  pnlPronounceable, pnlPassphrase,
                                 pnlList,   pnlSettings, pnlAbout};
    for (QWidget* page : pages) page->hide();
    gbxPassword->hide();
    Check(row >= 0 && row < PageCount, "UnitMain", 426);
    if (row == PageAbout) {
        LayOutAboutPage();
        ShowBanner(imgAboutProgramm);
    }
    pages[row]->show();
    if (row <= LastPasswordPage) {
        gbxPassword->setParent(pages[row]);
        gbxPassword->show();
    }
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
    if (event->type() == QEvent::FocusIn) {
        // Tab into a group of option buttons lands on the checked one, whichever button Qt picked.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        auto* button = qobject_cast<QRadioButton*>(watched);
        if (button && !button->isChecked() &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            for (auto* sibling :
                 button->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                if (sibling->isChecked() && sibling->isEnabled()) {
                    sibling->setFocus(reason);
                    return false;
                }
    }
    if (watched == edtPassword) {
        if (event->type() == QEvent::Enter) {
            hintTimer_->start();
        } else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) {
            hintTimer_->stop();
            hintWindow_->hide();
        }
    } else if (event->type() == QEvent::FocusOut &&
               LeavesControl(static_cast<QFocusEvent*>(event)->reason())) {
        if (watched == cbxSimplePasswordLength || watched == cbxPronounPasswordLength)
            Guard([&] { LengthCheck(static_cast<QComboBox*>(watched)); });
        else if (watched == edtPswListCount)
            Guard([this] { CountCheck(); });
        else if (watched == cbxPassphraseWords)
            Guard([this] { WordsCheck(); });
        else if (watched == edtClearClipboardDelay)
            Guard([this] { DelayCheck(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- what the engine and the profile rules see of the window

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
    hooks.shouldStop = [this] { return stopRequested_; };
    hooks.patternCut = [this](int limit) { Warn(ToQ(PatternCutText(limit))); };
    return hooks;
}

void TfrmMain::ShowRunProgress(const RunProgress& progress) {
    switch (progress.stage) {
        case RunProgress::Started:
            stopRequested_ = false;
            // Only the list page can act during a run.
            SetPageListEnabled(false);
            break;
        case RunProgress::Advanced: {
            // Told every 100 passwords but changing once per cent: only a new caption costs a repaint.
            const QString text = ListProgressCaption(progress.percent);
            if (btnGenerateList->text() != text) {
                btnGenerateList->setText(text);
                btnGenerateList->repaint();
            }
            // Cancel and closing the window come in here.
            QCoreApplication::processEvents();
            break;
        }
        case RunProgress::Ended:
            SetPageListEnabled(true);
            break;
    }
}

QString ListProgressCaption(int percent) {
    return ToQ(Text(TextId::Cancel)) + QStringLiteral(" (%1%)").arg(percent, 2, 10, QLatin1Char('0'));
}

void TfrmMain::PatternPageAdapter::ShowWarning(const std::u16string& text) {
    window_.Warn(ToQ(text));
}

bool TfrmMain::PatternPageAdapter::AskConfirmation(const std::u16string& text) {
    return window_.Ask(ToQ(text));
}

void TfrmMain::PatternPageAdapter::FocusProfileBox() {
    window_.cbxPatternProfile->setFocus();
}

void TfrmMain::PatternPageAdapter::ProfileRowsChanged(const ProfileBox& box) {
    window_.ProfileRowsChanged(box);
}

void TfrmMain::PatternPageAdapter::LoadProfile(const PatternProfile& profile) {
    window_.LoadProfile(profile);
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
