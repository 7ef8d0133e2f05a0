// The password pages, the list page's stored options and the stored settings that feed them.
#include <filesystem>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <new>
#include <optional>

#include "support/Error.h"
#include "support/LineStore.h"
#include "support/ListFile.h"
#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/StringHelpers.h"
#include "support/SystemMemory.h"
#include "ui/Dialogs.h"
#include "ui/LinesView.h"
#include "ui/PageList.h"
#include "ui/QtText.h"
#include "ui/UnitBrowser.h"
#include "ui/UnitMain.h"

namespace kw {

namespace {

constexpr int MinLength = 1;
constexpr int MaxLength = MaxPasswordLength;

// A whole decimal number in the 32-bit range, or -1.
long long ParseNumber(const QString& text) {
    return ParseDecimalInt(FromQ(text)).value_or(-1);
}

QString Decimal(long long value) {
    return QString::number(value);
}

}  // namespace

void TfrmMain::NameControls() {
#define KW_NAME_CONTROL(Kind, name) name->setObjectName(QStringLiteral(#name));
    KW_MAIN_WINDOW_CONTROLS(KW_NAME_CONTROL)
#undef KW_NAME_CONTROL
}

void TfrmMain::ConnectHandlers() {
    connect(lvPages, &TPageList::PageSelected, this, Guarded(&TfrmMain::lvPagesSelect));
    connect(btnGenerate, &QPushButton::clicked, this, Guarded(&TfrmMain::btnGenerateClick));
    connect(btnGenerateList, &QPushButton::clicked, this, Guarded(&TfrmMain::btnGenerateClick));
    connect(btnCopyPasswordToClipboard, &QPushButton::clicked, this,
            Guarded(&TfrmMain::btnCopyPasswordToClipboardClick));
    for (QComboBox* box : {cbxSimplePasswordLength, cbxPronounPasswordLength, cbxPassphraseWords})
        box->installEventFilter(this);
    edtPswListCount->installEventFilter(this);
    edtClearClipboardDelay->installEventFilter(this);

    for (QCheckBox* box : {chkUseLowCase, chkUseUpCase, chkUseDigits, chkUseSpecial})
        connect(box, &QCheckBox::clicked, this, Guarded(&TfrmMain::SimpleClassesClick));
    connect(chkExcludeSymbolsSimple, &QCheckBox::clicked, this,
            Guarded(&TfrmMain::chkExcludeSymbolsSimpleClick));
    connect(edtExcludeSymbolsSimple, &QLineEdit::textChanged, this,
            Guarded(&TfrmMain::edtExcludeSymbolsSimpleChange));
    connect(btnSimpleDefaultExclusive, &QToolButton::clicked, this,
            Guarded(&TfrmMain::btnSimpleDefaultExclusiveClick));

    connect(cbxPatternProfile, &QComboBox::activated, this, Guarded(&TfrmMain::cbxPatternProfileSelect));
    connect(btnSaveProfile, &QToolButton::clicked, this, Guarded(&TfrmMain::btnSaveProfileClick));
    connect(btnDeleteProfile, &QToolButton::clicked, this, Guarded(&TfrmMain::btnDeleteProfileClick));
    connect(chkExcludeSymbolsPattern, &QCheckBox::clicked, this,
            Guarded(&TfrmMain::chkExcludeSymbolsPatternClick));
    connect(btnPatternDefaultExclusive, &QToolButton::clicked, this,
            Guarded(&TfrmMain::btnPatternDefaultExclusiveClick));

    for (QRadioButton* button : {radLowerCase, radUpperCase, radMixedCase}) {
        connect(button, &QRadioButton::clicked, this, Guarded(&TfrmMain::CaseModeClick));
        button->installEventFilter(this);
    }
    connect(chkUseSubstitution, &QCheckBox::clicked, this, Guarded(&TfrmMain::chkUseSubstitutionClick));
    for (QRadioButton* button : {radSubstitutionSingle, radSubstitutionMulti}) {
        connect(button, &QRadioButton::clicked, this, Guarded(&TfrmMain::SubstitutionMethodClick));
        button->installEventFilter(this);
    }

    for (QRadioButton* button : {radPassphraseLower, radPassphraseTitle, radPassphraseUpper})
        connect(button, &QRadioButton::clicked, this, Guarded(&TfrmMain::PassphraseCaseClick));
    connect(chkPassphraseDigit, &QCheckBox::clicked, this, Guarded(&TfrmMain::chkPassphraseDigitClick));
    connect(edtPassphraseSeparator, &QLineEdit::textEdited, this,
            Guarded(&TfrmMain::edtPassphraseSeparatorEdited));
    // A word count picked from the list is stored at once; a typed one when the box is left.
    connect(cbxPassphraseWords, &QComboBox::activated, this, Guarded(&TfrmMain::WordsCheck));

    connect(cbxPswListProfile, &QComboBox::activated, this, Guarded(&TfrmMain::cbxPswListProfileSelect));
    connect(btnCopyPasswordsList, &QPushButton::clicked, this, Guarded(&TfrmMain::btnCopyPasswordsListClick));
    connect(btnSavePasswordsList, &QPushButton::clicked, this, Guarded(&TfrmMain::btnSavePasswordsListClick));

    connect(cbxLanguages, &QComboBox::activated, this, Guarded(&TfrmMain::cbxLanguagesSelect));
    connect(btnAboutTranslator, &QToolButton::clicked, this, Guarded(&TfrmMain::btnAboutTranslatorClick));
    connect(chkStayOnTop, &QCheckBox::clicked, this, Guarded(&TfrmMain::chkStayOnTopClick));
    connect(chkClearClipboardOnExit, &QCheckBox::clicked, this,
            Guarded(&TfrmMain::chkClearClipboardOnExitClick));
    connect(chkClearClipboardAfterCopy, &QCheckBox::clicked, this,
            Guarded(&TfrmMain::chkClearClipboardAfterCopyClick));

    connect(lblAuthorUrl, &QLabel::linkActivated, this, Guarded(&TfrmMain::OpenLink));
    connect(lblIconsAuthorUrl, &QLabel::linkActivated, this, Guarded(&TfrmMain::OpenLink));
    connect(lblAuthorEmail, &QLabel::linkActivated, this, Guarded(&TfrmMain::MailLink));
    connect(btnPatternHelp, &QToolButton::clicked, this, Guarded(&TfrmMain::btnPatternHelpClick));
    connect(btnDonate, &QPushButton::clicked, this, Guarded(&TfrmMain::btnDonateClick));
}

// ---- stored settings into the controls

void TfrmMain::ApplyMainSettings() {
    ApplyLanguageSetting();
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    const QRect frame = frameGeometry();
    // Before the window manager has framed the window its outer size is not known yet; the designed
    // outer width and a usual caption stand in for it.
    const int outerWidth = frame.width() > width() ? frame.width() : WindowWidth;
    const int outerHeight = frame.height() > height() ? frame.height() : ClientHeight + 2 * FrameBorder + 22;
    const WindowPosition position = settings_->GetMainPosition(
        {screen.x(), screen.y(), screen.width(), screen.height()}, {outerWidth, outerHeight});
    chkStayOnTop->setChecked(settings_->GetStayOnTop());
    chkStayOnTopClick();
    PlaceFrame(QPoint(position.left, position.top));
    chkClearClipboardOnExit->setChecked(settings_->GetClearClipboard());
    chkClearClipboardAfterCopy->setChecked(settings_->GetClearClipboardAfterCopy());
    chkClearClipboardAfterCopyClick();
    edtClearClipboardDelay->setText(Decimal(settings_->GetClearClipboardDelay()));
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

void TfrmMain::ApplySimpleSettings() {
    cbxSimplePasswordLength->setEditText(Decimal(settings_->GetSimpleLength()));
    const SimpleCharClasses classes = settings_->GetSimpleCharClasses();
    chkUseLowCase->setChecked(classes.lower);
    chkUseUpCase->setChecked(classes.upper);
    chkUseDigits->setChecked(classes.digits);
    chkUseSpecial->setChecked(classes.special);
    SimpleClassesClick();
    chkExcludeSymbolsSimple->setChecked(settings_->GetSimpleExclude());
    chkExcludeSymbolsSimpleClick();
    edtExcludeSymbolsSimple->setText(ToQ(settings_->GetSimpleExcludedChars()));
}

void TfrmMain::ApplyPronounceableSettings() {
    cbxPronounPasswordLength->setEditText(Decimal(settings_->GetPronounceableLength()));
    switch (settings_->GetCaseMode()) {
        case Lower:
            radLowerCase->setChecked(true);
            break;
        case Upper:
            radUpperCase->setChecked(true);
            break;
        case Mixed:
            radMixedCase->setChecked(true);
            break;
        default:
            AssertFailed("Settings", 461);
    }
    chkUseSubstitution->setChecked(settings_->GetUseSubstitution());
    chkUseSubstitutionClick();
    radSubstitutionMulti->setChecked(settings_->GetMultiSubstitution());
    radSubstitutionSingle->setChecked(!radSubstitutionMulti->isChecked());
}

void TfrmMain::ApplyPassphraseSettings() {
    const PassphraseOptions options = settings_->GetPassphraseOptions();
    cbxPassphraseWords->setEditText(Decimal(options.words));
    edtPassphraseSeparator->setText(ToQ(options.separator));
    switch (options.wordCase) {
        case PassphraseTitle:
            radPassphraseTitle->setChecked(true);
            break;
        case PassphraseUpper:
            radPassphraseUpper->setChecked(true);
            break;
        default:
            radPassphraseLower->setChecked(true);
            break;
    }
    chkPassphraseDigit->setChecked(options.addDigit);
}

void TfrmMain::ApplyListSettings() {
    cbxPswListProfile->setCurrentIndex(
        Settings::ListMethodRow(settings_->GetListMethod(), cbxPswListProfile->count()));
    cbxPswListProfileSelect();
    edtPswListCount->setText(Decimal(settings_->GetListCount()));
}

void TfrmMain::SaveNumericFields() {
    settings_->SaveNumericFields(FromQ(cbxSimplePasswordLength->currentText()),
                                 FromQ(cbxPronounPasswordLength->currentText()),
                                 FromQ(edtPswListCount->text()), FromQ(cbxPassphraseWords->currentText()),
                                 FromQ(edtClearClipboardDelay->text()));
}

// ---- Generate and Copy

void TfrmMain::btnGenerateClick() {
    if (!generator_) return;  // only when creating it failed and the window is closing
    switch (SelectedPage()) {
        case PageSimple: {
            // Leaving the box checks it; this only matters when the click came without a focus change.
            LengthCheck(cbxSimplePasswordLength);
            ShowNothingToDraw(NothingToDraw(0));
            ShowPassword(generator_->GenerateSimple(SimplePageConfig(), nullptr, 0));
            break;
        }
        case PagePattern: {
            ShowNothingToDraw(NothingToDraw(1));
            const PatternOptions options = PatternPageOptions();
            ShowPassword(generator_->GenerateByPattern(options.pattern, ActiveExclusion(options),
                                                       options.shuffle, nullptr, 0));
            break;
        }
        case PagePronounceable: {
            LengthCheck(cbxPronounPasswordLength);
            const PronounceableOptions options = PronounceablePageOptions();
            ShowPassword(generator_->GeneratePronounceable(options.length.value_or(-1), options.caseMode,
                                                           options.substitution, options.multiSubstitution,
                                                           nullptr, 0));
            break;
        }
        case PagePassphrase:
            WordsCheck();
            ShowPassword(generator_->GeneratePassphrase(PassphrasePageOptions(), nullptr, 0));
            break;
        case PageList:
            GenerateList();
            break;
        default:
            break;
    }
}

// Empty classes, an empty pattern or an exclusion that takes every character make empty passwords; the
// status bar says why, as the command-line tool refuses with a reason.
int TfrmMain::NothingToDraw(int method) const {
    kw::NothingToDraw reason = kw::NothingToDraw::None;
    if (method == 0) reason = WhyNothingToDraw(SimplePageConfig());
    if (method == 1) {
        const PatternOptions options = PatternPageOptions();
        reason = WhyNothingToDraw(options.pattern, ActiveExclusion(options));
    }
    switch (reason) {
        case kw::NothingToDraw::NoClass:
            return TextId::NoClassChecked;
        case kw::NothingToDraw::EveryCharacterExcluded:
            return TextId::EveryCharacterExcluded;
        case kw::NothingToDraw::PatternEmpty:
            return TextId::PatternEmpty;
        case kw::NothingToDraw::PatternDropsOut:
            return TextId::PatternDropsOut;
        case kw::NothingToDraw::None:
            break;
    }
    return 0;
}

void TfrmMain::ShowNothingToDraw(int textId) {
    if (textId != 0) {
        nothingToDrawMessage_ = T(textId);
        StatusBar->showMessage(nothingToDrawMessage_);
    } else if (!nothingToDrawMessage_.isEmpty()) {
        // A reason that no longer holds goes; a hint shown since stays.
        if (StatusBar->currentMessage() == nothingToDrawMessage_) StatusBar->clearMessage();
        nothingToDrawMessage_.clear();
    }
}

// A password longer than the box shows its start; the whole of it is in the pop-up hint.
void TfrmMain::ShowPassword(const std::u16string& password) {
    edtPassword->setText(ToQ(password));
    edtPassword->setCursorPosition(0);
}

// ---- List page: a run, Save and Copy

void TfrmMain::SetListButton(bool running) {
    btnGenerateList->setText(running ? ListProgressCaption(0) : T(TextId::Generate));
    btnGenerateList->setIcon(IconsList[running ? IconStop : IconGenerate]);
    // At once: the run that follows keeps the event loop from painting until its first progress step.
    btnGenerateList->repaint();
}

void TfrmMain::GenerateList() {
    if (generator_->Running()) {
        // The press during a run cancels it; the run asks after its current password.
        stopRequested_ = true;
        SetListButton(false);
        return;
    }
    // Leaving the count box has checked it; a press that came without leaving the box checks it here. A
    // stored count that no longer fits (another method, longer passwords) has been refused with it.
    if (!CountCheck()) return;
    const int method = cbxPswListProfile->currentIndex();
    if (method == 0) LengthCheck(cbxSimplePasswordLength);
    if (method == 2) LengthCheck(cbxPronounPasswordLength);
    ShowNothingToDraw(NothingToDraw(method));
    // The button returns to "Generate" however the run ends, an error included.
    struct Restore {
        TfrmMain* window;
        ~Restore() { window->SetListButton(false); }
    } restore{this};
    SetListButton(true);
    const auto count = static_cast<unsigned>(ParseNumber(edtPswListCount->text()));
    std::u16string result;
    try {
        switch (method) {
            case 0: {
                result = generator_->GenerateSimple(SimplePageConfig(), memPasswordsList, count);
                break;
            }
            case 1: {
                const PatternOptions options = PatternPageOptions();
                result = generator_->GenerateByPattern(options.pattern, ActiveExclusion(options),
                                                       options.shuffle, memPasswordsList, count);
                break;
            }
            case 2: {
                const PronounceableOptions options = PronounceablePageOptions();
                result = generator_->GeneratePronounceable(options.length.value_or(-1), options.caseMode,
                                                           options.substitution, options.multiSubstitution,
                                                           memPasswordsList, count);
                break;
            }
            case 3:
                WordsCheck();
                result = generator_->GeneratePassphrase(PassphrasePageOptions(), memPasswordsList, count);
                break;
            default:
                return;
        }
    } catch (const std::bad_alloc&) {
        // The check before the run leaves room, but other programs may take it meanwhile. The run has
        // ended (flag cleared, page list back) and the lines so far stay in the box.
        SetListButton(false);
        Warn(ToQ(FormatText(Text(TextId::ListOutOfMemory), {ToU16(memPasswordsList->LineCount())})));
    }
    ShowPassword(result);
}

std::uint64_t TfrmMain::LongestListLine(int method) const {
    switch (method) {
        case 0:
            return static_cast<std::uint64_t>(
                std::clamp(SimplePageOptions().length.value_or(-1), 0, MaxLength));
        case 1: {
            const PatternOptions options = PatternPageOptions();
            // A character outside the BMP takes two code units.
            return PasswordGenerator::CompileStandalone(options.pattern, ActiveExclusion(options)).size() *
                   MaxUnitsPerElement;
        }
        case 2: {
            const PronounceableOptions options = PronounceablePageOptions();
            const auto length =
                static_cast<std::uint64_t>(std::clamp(options.length.value_or(-1), 0, MaxLength));
            // With substitution a line is the word, " = " and its look-alike form of the same length.
            return options.substitution ? 2 * length + 3 : length;
        }
        case 3: {
            // The longest word has nine letters; a separator takes two code units at most.
            const PassphraseOptions options = PassphrasePageOptions();
            return static_cast<std::uint64_t>(options.words) * (9 + 2) + (options.addDigit ? 1 : 0);
        }
        default:
            return 0;
    }
}

bool TfrmMain::ListFitsInMemory(long long count, bool warn) {
    const std::optional<std::uint64_t> available = AvailableMemory();
    if (!available) return true;  // the system cannot tell; a run that runs out stops and keeps its lines
    const std::uint64_t needed = LineStore::BytesFor(static_cast<std::uint64_t>(count),
                                                     LongestListLine(cbxPswListProfile->currentIndex()));
    if (needed <= *available) return true;
    if (!warn) return false;
    constexpr std::uint64_t MiB = 1024 * 1024;
    Warn(ToQ(FormatText(Text(TextId::ListTooLargeForMemory),
                        {ToU16(count), ToU16(static_cast<long long>((needed + MiB - 1) / MiB)),
                         ToU16(static_cast<long long>(*available / MiB))})));
    return false;
}

void TfrmMain::btnSavePasswordsListClick() {
    if (generator_ && generator_->Running()) {
        Warn(T(TextId::StopGenerationFirst));
        return;
    }
    // "*.*" matches only names with a dot outside Windows: the all-files type lists every file here.
    QString allFiles = T(TextId::AllFilesFilter);
    allFiles.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
    const QString path =
        dialogs_->SaveFileName(this, {T(TextId::TextFilesFilter), allFiles}, QStringLiteral("txt"));
    if (path.isEmpty()) return;
    const IoResult saved = WriteListFile(std::filesystem::path(FromQ(path)), memPasswordsList->Lines());
    if (!saved.ok())
        Warn(ToQ(FormatText(Text(TextId::ListNotSaved),
                            {FromQ(QDir::toNativeSeparators(path)), FromUtf8(saved.message())})));
}

void TfrmMain::btnCopyPasswordsListClick() {
    CopySecret(memPasswordsList->Text());
}

void TfrmMain::btnCopyPasswordToClipboardClick() {
    CopySecret(edtPassword->text());
}

QByteArray TfrmMain::ClipboardDigest(const QString& text) {
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

void TfrmMain::CopySecret(const QString& text) {
    auto* mime = new QMimeData;
    mime->setText(text);
    // Clipboard managers leave entries marked so out of their history.
    mime->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(mime);
    // Only a digest is kept, to recognise our own text on exit without holding a copy of it.
    copiedDigest_ = ClipboardDigest(text);
    // A new copy starts the wait afresh.
    if (chkClearClipboardAfterCopy->isChecked())
        clipboardTimer_->start(std::chrono::seconds(settings_->GetClearClipboardDelay()));
}

void TfrmMain::ClearOwnClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // What another program put there after us stays. Where the platform tells who owns the clipboard
    // (X11), a text copied from one of our boxes with the keyboard goes too.
    bool ours = clipboard->ownsClipboard();
    if (!ours && !copiedDigest_.isEmpty()) {
        const QMimeData* mime = clipboard->mimeData();
        ours = mime && mime->hasText() && ClipboardDigest(mime->text()) == copiedDigest_;
    }
    if (ours) clipboard->clear();
    copiedDigest_.clear();
}

void TfrmMain::LengthCheck(QComboBox* box) {
    long long value = ParseNumber(box->currentText());
    const bool simple = box == cbxSimplePasswordLength;
    if (value >= MinLength && value <= MaxLength) {
        if (simple)
            settings_->SetSimpleLength(static_cast<int>(value));
        else
            settings_->SetPronounceableLength(static_cast<int>(value));
    } else {
        Warn(ToQ(FormatText(Text(TextId::PasswordLengthRange), {ToU16(MinLength), ToU16(MaxLength)})));
        value = simple ? settings_->GetSimpleLength() : settings_->GetPronounceableLength();
    }
    box->setEditText(Decimal(value));
}

void TfrmMain::WordsCheck() {
    long long value = ParseNumber(cbxPassphraseWords->currentText());
    if (value >= MinPassphraseWords && value <= MaxPassphraseWords) {
        settings_->SetPassphraseWords(static_cast<int>(value));
    } else {
        Warn(ToQ(FormatText(Text(TextId::PassphraseWordsRange),
                            {ToU16(MinPassphraseWords), ToU16(MaxPassphraseWords)})));
        value = settings_->GetPassphraseOptions().words;
    }
    cbxPassphraseWords->setEditText(Decimal(value));
}

void TfrmMain::DelayCheck() {
    long long value = ParseNumber(edtClearClipboardDelay->text());
    if (value >= MinClipboardDelay && value <= MaxClipboardDelay) {
        settings_->SetClearClipboardDelay(static_cast<int>(value));
    } else {
        Warn(ToQ(FormatText(Text(TextId::ClearClipboardDelayRange),
                            {ToU16(MinClipboardDelay), ToU16(MaxClipboardDelay)})));
        value = settings_->GetClearClipboardDelay();
    }
    edtClearClipboardDelay->setText(Decimal(value));
}

// False when neither the typed count nor the stored one fits in the memory available.
bool TfrmMain::CountCheck() {
    long long value = ParseNumber(edtPswListCount->text());
    const bool inRange = value >= 0 && value <= MaxPasswordCount;
    if (!inRange) Warn(ToQ(FormatText(Text(TextId::ListCountRange), {ToU16(0), ToU16(MaxPasswordCount)})));
    if (inRange && ListFitsInMemory(value, true)) {
        settings_->SetListCount(static_cast<int>(value));
        edtPswListCount->setText(Decimal(value));
        return true;
    }
    value = settings_->GetListCount();
    edtPswListCount->setText(Decimal(value));
    // The stored count may not fit either (another method or longer passwords since it was stored).
    return ListFitsInMemory(value, false);
}

// ---- Simple page

void TfrmMain::SimpleClassesClick() {
    settings_->SaveSimpleCharClasses(chkUseLowCase->isChecked(), chkUseUpCase->isChecked(),
                                     chkUseDigits->isChecked(), chkUseSpecial->isChecked());
}

void TfrmMain::chkExcludeSymbolsSimpleClick() {
    const bool on = chkExcludeSymbolsSimple->isChecked();
    edtExcludeSymbolsSimple->setEnabled(on);
    btnSimpleDefaultExclusive->setEnabled(on);
    settings_->SaveSimpleExclude(on);
}

void TfrmMain::edtExcludeSymbolsSimpleChange() {
    settings_->SaveSimpleExcludedChars(FromQ(edtExcludeSymbolsSimple->text()));
}

void TfrmMain::btnSimpleDefaultExclusiveClick() {
    edtExcludeSymbolsSimple->setText(ToQ(Settings::DefaultExcludedChars()));
}

// ---- Pronounceable page

void TfrmMain::CaseModeClick() {
    settings_->SaveCaseMode(CheckedCaseMode());
}

PronounceableCase TfrmMain::CheckedCaseMode() const {
    if (radLowerCase->isChecked()) return Lower;
    if (radUpperCase->isChecked()) return Upper;
    if (radMixedCase->isChecked()) return Mixed;
    AssertFailed("UnitMain", 540);
}

PronounceableOptions TfrmMain::PronounceablePageOptions() const {
    return {ParseDecimalInt(FromQ(cbxPronounPasswordLength->currentText())), CheckedCaseMode(),
            chkUseSubstitution->isChecked(), radSubstitutionMulti->isChecked()};
}

void TfrmMain::chkUseSubstitutionClick() {
    const bool on = chkUseSubstitution->isChecked();
    radSubstitutionSingle->setEnabled(on);
    radSubstitutionMulti->setEnabled(on);
    settings_->SaveUseSubstitution(on);
}

void TfrmMain::SubstitutionMethodClick() {
    settings_->SaveMultiSubstitution(radSubstitutionMulti->isChecked());
}

// ---- Passphrase page

// The engine's form of the Simple page's options; a length that is not a number is one it refuses.
SimpleConfig TfrmMain::SimplePageConfig() const {
    const SimpleOptions options = SimplePageOptions();
    return {options.length.value_or(-1),
            options.lower,
            options.upper,
            options.digits,
            options.special,
            options.exclusion};
}

PassphraseOptions TfrmMain::PassphrasePageOptions() const {
    PassphraseOptions options;
    options.words = static_cast<int>(ParseNumber(cbxPassphraseWords->currentText()));
    options.separator = FromQ(edtPassphraseSeparator->text());
    options.wordCase = radPassphraseUpper->isChecked()   ? PassphraseUpper
                       : radPassphraseTitle->isChecked() ? PassphraseTitle
                                                         : PassphraseLower;
    options.addDigit = chkPassphraseDigit->isChecked();
    return options;
}

void TfrmMain::PassphraseCaseClick() {
    settings_->SavePassphraseCase(radPassphraseUpper->isChecked()   ? PassphraseUpper
                                  : radPassphraseTitle->isChecked() ? PassphraseTitle
                                                                    : PassphraseLower);
}

void TfrmMain::chkPassphraseDigitClick() {
    settings_->SavePassphraseDigit(chkPassphraseDigit->isChecked());
}

// The box holds one character: a character typed beside the present one replaces it.
void TfrmMain::edtPassphraseSeparatorEdited(const QString& text) {
    std::u16string separator = FromQ(text);
    if (!IsPassphraseSeparator(separator)) {
        const auto cursor = static_cast<std::size_t>(edtPassphraseSeparator->cursorPosition());
        std::size_t start = cursor > 0 ? cursor - 1 : 0;
        if (start > 0 && start < separator.size() && separator[start] >= 0xDC00 && separator[start] <= 0xDFFF)
            --start;
        int units = 1;
        CharacterAt(separator, start, units);
        separator = separator.substr(start, static_cast<std::size_t>(units));
        edtPassphraseSeparator->setText(ToQ(separator));
    }
    settings_->SavePassphraseSeparator(separator);
}

// ---- Pattern page and its profiles

const PatternProfile* TfrmMain::ProfileAt(int row) const {
    return profileBox_.Profile(row);
}

void TfrmMain::ProfileRowsChanged(const ProfileBox& box) {
    const QString typed = cbxPatternProfile->currentText();
    cbxPatternProfile->clear();
    for (int row = 0; row < box.Count(); ++row) cbxPatternProfile->addItem(ToQ(box.Text(row)));
    cbxPatternProfile->setCurrentIndex(box.ItemIndex());
    if (box.ItemIndex() < 0) cbxPatternProfile->setEditText(typed);
}

void TfrmMain::LoadProfile(const PatternProfile& profile) {
    edtPattern->setText(ToQ(profile.pattern));
    chkShuffle->setChecked(profile.shuffle);
    chkExcludeSymbolsPattern->setChecked(profile.exclude);
    chkExcludeSymbolsPatternClick();
    edtExcludeSymbolsPattern->setText(ToQ(profile.exclSymbols));
}

void TfrmMain::LoadProfiles() {
    PatternProfileRules(*settings_, profileBox_, patternPage_).LoadProfiles();
}

void TfrmMain::cbxPatternProfileSelect() {
    const PatternProfile* profile = PatternProfileRules(*settings_, profileBox_, patternPage_)
                                        .SelectProfile(cbxPatternProfile->currentIndex());
    Check(profile != nullptr, "UnitMain", 611);
    LoadProfile(*profile);
}

SimpleOptions TfrmMain::SimplePageOptions() const {
    return {ParseDecimalInt(FromQ(cbxSimplePasswordLength->currentText())),
            chkUseLowCase->isChecked(),
            chkUseUpCase->isChecked(),
            chkUseDigits->isChecked(),
            chkUseSpecial->isChecked(),
            chkExcludeSymbolsSimple->isChecked() ? FromQ(edtExcludeSymbolsSimple->text()) : std::u16string()};
}

PatternOptions TfrmMain::PatternPageOptions() const {
    return {FromQ(edtPattern->text()), chkShuffle->isChecked(), chkExcludeSymbolsPattern->isChecked(),
            FromQ(edtExcludeSymbolsPattern->text())};
}

void TfrmMain::btnSaveProfileClick() {
    PatternProfileRules(*settings_, profileBox_, patternPage_)
        .SaveProfile(FromQ(cbxPatternProfile->currentText()), PatternPageOptions());
}

void TfrmMain::btnDeleteProfileClick() {
    PatternProfileRules(*settings_, profileBox_, patternPage_)
        .DeleteProfile(FromQ(cbxPatternProfile->currentText()));
}

void TfrmMain::chkExcludeSymbolsPatternClick() {
    const bool on = chkExcludeSymbolsPattern->isChecked();
    edtExcludeSymbolsPattern->setEnabled(on);
    btnPatternDefaultExclusive->setEnabled(on);
}

void TfrmMain::btnPatternDefaultExclusiveClick() {
    edtExcludeSymbolsPattern->setText(ToQ(Settings::DefaultExcludedChars()));
}

// ---- List page

void TfrmMain::cbxPswListProfileSelect() {
    const int row = cbxPswListProfile->currentIndex();
    Check(row >= 0, "UnitMain", 702);
    settings_->SaveListMethod(row);
}

// ---- About page links

void TfrmMain::OpenLink(const QString& target) {
    QDesktopServices::openUrl(QUrl(target));
}

void TfrmMain::MailLink(const QString& target) {
    QDesktopServices::openUrl(QUrl(ToQ(FormatText(FromQ(target), {OwnFileVersion()}))));
}

// ---- the help window

void TfrmMain::btnPatternHelpClick() {
    OpenHelpWindow(this);
}

// The payment page belongs in the user's web browser, which shows its address and certificate.
void TfrmMain::btnDonateClick() {
    OpenDonationPage();
}

}  // namespace kw
