// The Passphrase page: [PASSPHRASE] of the settings file.
#include "ui/PassphrasePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "settings/Settings.h"
#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/PassphraseLists.h"
#include "support/StringHelpers.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/PageLayout.h"
#include "ui/QtText.h"

namespace kw {

namespace {

// The built-in lists fill rows 0 to BuiltInRows - 1 in the order of PassphraseLists, so an index
// from FindPassphraseList is also a row of the box, and BuiltInRows itself is the row of the own
// list when there is one.
constexpr int BuiltInRows = static_cast<int>(PassphraseLists.size());
// Stored as item data beside the codes of the built-in lists. Picking the own row again saves this
// code as the chosen list, so it has to equal Settings::OwnPassphraseList, or SelectStoredList
// would fall back to the default list.
const QString OwnCode = QStringLiteral("own");
// Never saved: cbxPassphraseListActivated handles the browse row and returns before it stores a
// row's code.
const QString BrowseCode = QStringLiteral("browse");

// The window's wording of why an own list is refused.
QString RefusalText(const WordListLoad& load) {
    // Used only by the refusals that concern one line of the file.
    const std::u16string line = ToU16(load.line);
    switch (load.error) {
        case WordListError::None:
            return {};
        case WordListError::Missing:
            return ToQ(Text(TextId::WordListMissing));
        case WordListError::Unreadable:
            return ToQ(FormatText(Text(TextId::WordListUnreadable), {FromUtf8(load.reason)}));
        // The limit is shown in whole units of 1024 * 1024 bytes, rounded down: a limit of 2097152
        // bytes would read as 2.
        case WordListError::TooLarge:
            return ToQ(FormatText(Text(TextId::WordListTooLarge),
                                  {ToU16(static_cast<int>(MaxWordListFileBytes / (1024 * 1024)))}));
        case WordListError::NotUtf8:
            return ToQ(FormatText(Text(TextId::WordListNotUtf8), {line}));
        case WordListError::ControlCharacter:
            return ToQ(FormatText(Text(TextId::WordListControlCharacter), {line}));
        case WordListError::WordTooLong:
            return ToQ(FormatText(CountedText(TextId::WordListWordTooLong, MaxOwnWordLength),
                                  {line, ToU16(MaxOwnWordLength)}));
        case WordListError::SeparatorInWord:
            return ToQ(FormatText(Text(TextId::WordListSeparatorInWord), {line}));
        case WordListError::TooFewWords:
            return ToQ(FormatText(CountedText(TextId::WordListTooFewWords, MinOwnListWords),
                                  {ToU16(MinOwnListWords), ToU16(load.words)}));
    }
    return {};
}

QString ListName(std::string_view code) {
    const int index = FindPassphraseList(code);
    // A code that is not among the built-in lists gives an empty name, so the index is checked
    // before it is used.
    return index < 0 ? QString() : ToQ(PassphraseLists[static_cast<std::size_t>(index)].name);
}

}  // namespace

QString SeparatorEdit::Shown(const QString& text) {
    // Only a lone blank is swapped for the visible mark. Other text comes back unchanged, which
    // paintEvent takes as the sign that nothing has to be drawn over it.
    return text.size() == 1 && text[0].isSpace() ? QStringLiteral("\u2423") : text;
}

// The mark exists on the screen only: text() still returns the real blank, so what is saved and
// used as separator is not touched. The base class has to paint first, or it would cover the mark.
void SeparatorEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    const QString shown = Shown(text());
    if (shown == text()) return;
    // Over the blank the box drew, where its character stands (the line edit's 2-pixel side margin).
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    contents.adjust(2, 0, 0, 0);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(contents, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

// Controls are created with provisional places and English texts, then named, bound to their
// translated texts, filled, placed and only then connected. The stored values come later, with
// ApplySettings.
PassphrasePage::PassphrasePage(PageServices& services, QWidget* parent) : PasswordPage(services, parent) {
    pnlPassphraseDescr = MakeHeader(this, "Passphrase of random words");
    gbxPassphraseParam = MakeGroup(this, "Parameters", Layout::ParamTop, Layout::ParamHeight);
    // The list first: it decides what the other boxes shape.
    lblPassphraseList = MakeLabel(gbxPassphraseParam, "Word list:", 9, 24);
    cbxPassphraseList = new QComboBox(gbxPassphraseParam);
    // The x of 0 and the width are provisional; PlaceBoxes sets both from the label's width.
    cbxPassphraseList->setGeometry(0, 20, 150, 21);
    cbxPassphraseList->setMaxVisibleItems(12);
    cbxPassphraseList->setStatusTip(QStringLiteral(
        "The list the words are drawn from; typing Japanese or Chinese words needs an input method"));
    lblPassphraseWords = MakeLabel(gbxPassphraseParam, "Words:", 9, 52);
    // MakeLengthBox is used for its editable box without completer; its rows, input limit and hint
    // are for password lengths and are replaced below.
    cbxPassphraseWords = MakeLengthBox(gbxPassphraseParam, 48);
    cbxPassphraseWords->clear();
    for (int words = MinPassphraseWords; words <= MaxPassphraseWords; ++words)
        cbxPassphraseWords->addItem(QString::number(words));
    // Two digits are enough only while MaxPassphraseWords stays below 100.
    cbxPassphraseWords->lineEdit()->setMaxLength(2);
    cbxPassphraseWords->setStatusTip(QStringLiteral("Number of words in the passphrase"));
    lblPassphraseSeparator = MakeLabel(gbxPassphraseParam, "Separator:", 9, 80);
    // Wide enough for the grey word that says "no separator".
    edtPassphraseSeparator = new SeparatorEdit(gbxPassphraseParam);
    edtPassphraseSeparator->setGeometry(0, 76, 56, 21);
    edtPassphraseSeparator->setStatusTip(QStringLiteral("Character between the words, empty for none"));
    edtPassphraseSeparator->setPlaceholderText(QStringLiteral("none"));
    edtPassphraseSeparator->setFont(CourierFont(13, true));
    // What the own list says: why it cannot be used, or what was dropped; beside the two boxes.
    lblPassphraseListNote = new QLabel(gbxPassphraseParam);
    lblPassphraseListNote->setWordWrap(true);
    lblPassphraseListNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    radPassphraseLower = MakeCheck<QRadioButton>(gbxPassphraseParam, "Lower-case (word)",
                                                 "Words in lower-case letters", 9, 104);
    radPassphraseTitle = MakeCheck<QRadioButton>(gbxPassphraseParam, "Title-case (Word)",
                                                 "Every word begins with a capital letter", 9, 122);
    radPassphraseUpper = MakeCheck<QRadioButton>(gbxPassphraseParam, "UPPER-case (WORD)",
                                                 "Words in upper-case letters", 9, 140);
    chkPassphraseDigit = MakeCheck<QCheckBox>(
        gbxPassphraseParam, "Add one digit at a random place",
        "Insert one random digit at a random place, for sites that demand a digit", 9, 163);

    KW_NAME(pnlPassphraseDescr);
    KW_NAME(gbxPassphraseParam);
    KW_NAME(lblPassphraseList);
    KW_NAME(cbxPassphraseList);
    KW_NAME(lblPassphraseListNote);
    KW_NAME(lblPassphraseWords);
    KW_NAME(cbxPassphraseWords);
    KW_NAME(lblPassphraseSeparator);
    KW_NAME(edtPassphraseSeparator);
    KW_NAME(radPassphraseLower);
    KW_NAME(radPassphraseTitle);
    KW_NAME(radPassphraseUpper);
    KW_NAME(chkPassphraseDigit);
    SetHeader(pnlPassphraseDescr);

    using B = TextBinding;
    Bind({
        {pnlPassphraseDescr, B::Caption, TextId::PassphraseDescription},
        {gbxPassphraseParam, B::Title, TextId::Parameters},
        {lblPassphraseList, B::Caption, TextId::PassphraseList},
        {cbxPassphraseList, B::StatusTip, TextId::PassphraseListHint},
        {lblPassphraseWords, B::Caption, TextId::PassphraseWords},
        {cbxPassphraseWords, B::StatusTip, TextId::PassphraseWordsHint},
        {lblPassphraseSeparator, B::Caption, TextId::PassphraseSeparator},
        {edtPassphraseSeparator, B::StatusTip, TextId::PassphraseSeparatorHint},
        {edtPassphraseSeparator, B::Placeholder, TextId::PassphraseNoSeparator},
        {radPassphraseLower, B::Caption, TextId::PassphraseLower},
        {radPassphraseLower, B::StatusTip, TextId::PassphraseLowerHint},
        {radPassphraseTitle, B::Caption, TextId::PassphraseTitle},
        {radPassphraseTitle, B::StatusTip, TextId::PassphraseTitleHint},
        {radPassphraseUpper, B::Caption, TextId::PassphraseUpper},
        {radPassphraseUpper, B::StatusTip, TextId::PassphraseUpperHint},
        {chkPassphraseDigit, B::Caption, TextId::PassphraseDigit},
        {chkPassphraseDigit, B::StatusTip, TextId::PassphraseDigitHint},
    });
    // With no own path yet, the box gets the built-in rows and the browse row; ApplySettings fills
    // it again with the stored path.
    FillListBox({});
    PlaceBoxes();

    CheckOnLeave({cbxPassphraseWords});
    // The signals activated, clicked and textEdited come from the user's actions only, not from
    // setCurrentIndex, setChecked or setText. That is why ApplySettings can fill the controls
    // without these handlers writing the values back to the settings.
    connect(cbxPassphraseList, &QComboBox::activated, this,
            Guarded(this, &PassphrasePage::cbxPassphraseListActivated));
    for (QRadioButton* button : {radPassphraseLower, radPassphraseTitle, radPassphraseUpper})
        connect(button, &QRadioButton::clicked, this, Guarded(this, &PassphrasePage::PassphraseCaseClick));
    connect(chkPassphraseDigit, &QCheckBox::clicked, this,
            Guarded(this, &PassphrasePage::chkPassphraseDigitClick));
    connect(edtPassphraseSeparator, &QLineEdit::textEdited, this,
            Guarded(this, &PassphrasePage::edtPassphraseSeparatorEdited));
    // A word count picked from the list is stored at once; a typed one when the box is left.
    connect(cbxPassphraseWords, &QComboBox::activated, this, Guarded(this, &PassphrasePage::WordsCheck));
    ReportChanges({chkPassphraseDigit, radPassphraseLower, radPassphraseTitle, radPassphraseUpper,
                   edtPassphraseSeparator, cbxPassphraseWords, cbxPassphraseList});
}

int PassphrasePage::NameId() const {
    return TextId::PassphrasePage;
}

// The order of the last steps matters: FillListBox creates the own row, SelectStoredList can then
// choose it, and LoadOwnList reads the file only if that row is current. The separator has to be
// in its box before that, because the list is checked against it.
void PassphrasePage::ApplySettings() {
    const PassphraseOptions options = settings().GetPassphraseOptions();
    cbxPassphraseWords->setEditText(QString::number(options.words));
    edtPassphraseSeparator->setText(ToQ(options.separator));
    switch (options.wordCase) {
        case PassphraseTitle:
            radPassphraseTitle->setChecked(true);
            break;
        case PassphraseUpper:
            radPassphraseUpper->setChecked(true);
            break;
        // A stored case that is neither title nor upper is shown as lower.
        default:
            radPassphraseLower->setChecked(true);
            break;
    }
    chkPassphraseDigit->setChecked(options.addDigit);
    FillListBox(ToQ(settings().GetPassphraseOwnList()));
    // Until this is set, TextsApplied only renames and places the controls and leaves the choice
    // of list alone.
    settingsApplied_ = true;
    SelectStoredList();
    LoadOwnList();
}

void PassphrasePage::SaveFields() {
    // The raw text is handed over without a warning here; the range check that tells the user is
    // in WordsCheck.
    settings().SaveNumericField(SettingId::PassphraseWords, FromQ(cbxPassphraseWords->currentText()));
}

std::optional<MethodRequest> PassphrasePage::Request() const {
    // Without this test Options would turn text that is not a number into a word count of -1.
    if (!ParseDecimalInt(FromQ(cbxPassphraseWords->currentText()))) return std::nullopt;
    return PassphraseRequest(Options());
}

void PassphrasePage::CheckFields() {
    // May warn and put the stored count back into the box, so code that runs afterwards reads a
    // count that was checked.
    WordsCheck();
    // An own list whose file was away is used again as soon as it is back.
    if (OwnListChosen() && !ownList_) LoadOwnList();
}

void PassphrasePage::PageShown() {
    // A file that could not be used before is tried again when the page appears. While a list is
    // held, the file is not read again here.
    if (OwnListChosen() && !ownList_) LoadOwnList();
}

void PassphrasePage::TextsApplied() {
    // The browse row is not among the bound texts, so its caption is renewed here. Translated
    // labels differ in width, so the boxes are placed again after it.
    cbxPassphraseList->setItemText(BrowseRow(), T(TextId::PassphraseOwnList));
    PlaceBoxes();
    if (!settingsApplied_) return;
    // With no list chosen yet, the list follows the interface language.
    SelectStoredList();
    // The note is worded anew from the stored ownLoad_, without reading the file again.
    ShowListNote();
}

void PassphrasePage::ApplyAccessibleNames() {
    NameByLabel(lblPassphraseList, cbxPassphraseList);
    NameByLabel(lblPassphraseWords, cbxPassphraseWords);
    NameByLabel(lblPassphraseSeparator, edtPassphraseSeparator);
}

void PassphrasePage::FieldLeft(QObject* field) {
    if (field == cbxPassphraseWords) Guard([this] { WordsCheck(); });
}

// Each box right of its label; the list box reaches the group's right edge, and the note takes what the
// two short boxes leave.
void PassphrasePage::PlaceBoxes() {
    // InnerWidth is 280 - 6 = 274, so Right is 265. If the words box ends at 124 and the separator
    // box at 128, the note starts at 138 and is 127 wide. Its height of 52 from 47 ends above the
    // first radio button at 104.
    constexpr int Right = Layout::InnerWidth - 9;
    PlaceLengthBox(lblPassphraseList, cbxPassphraseList);
    cbxPassphraseList->resize(Right - cbxPassphraseList->x(), cbxPassphraseList->height());
    PlaceLengthBox(lblPassphraseWords, cbxPassphraseWords);
    PlaceLengthBox(lblPassphraseSeparator, edtPassphraseSeparator);
    const int left =
        std::max(cbxPassphraseWords->geometry().right(), edtPassphraseSeparator->geometry().right()) + 10;
    lblPassphraseListNote->setGeometry(left, 47, Right - left, 52);
}

PassphraseOptions PassphrasePage::Options() const {
    PassphraseOptions options;
    // Gives -1 when the text is not a number: Request tests for that beforehand, and
    // PassphraseCaseClick uses only the case.
    options.words = static_cast<int>(ParseNumber(cbxPassphraseWords->currentText()));
    options.separator = FromQ(edtPassphraseSeparator->text());
    options.wordCase = radPassphraseUpper->isChecked()   ? PassphraseUpper
                       : radPassphraseTitle->isChecked() ? PassphraseTitle
                                                         : PassphraseLower;
    options.addDigit = chkPassphraseDigit->isChecked();
    const QString code = cbxPassphraseList->currentData().toString();
    // The own list, or the interface language's list while it cannot be read.
    options.list = FindPassphraseList(code.toStdString()) >= 0
                       ? code.toStdString()
                       : std::string(DefaultPassphraseListFor(settings().GetLanguage()));
    // When the file could not be used, ownList_ is empty and the built-in list chosen above stands
    // in for it.
    if (OwnListChosen()) options.ownList = ownList_;
    return options;
}

void PassphrasePage::FillListBox(const QString& ownPath) {
    // Clearing and refilling changes the current row several times; the blocker keeps those
    // passing states from listeners. Afterwards the first row is current, so a caller that needs
    // the stored choice calls SelectStoredList next.
    const QSignalBlocker quiet(cbxPassphraseList);
    cbxPassphraseList->clear();
    for (const PassphraseListInfo& list : PassphraseLists)
        cbxPassphraseList->addItem(
            ToQ(list.name), QString::fromLatin1(list.code.data(), static_cast<qsizetype>(list.code.size())));
    // The own row exists only when a path is stored. It shows just the file name, with the full
    // path in its tool tip.
    if (!ownPath.isEmpty()) {
        cbxPassphraseList->addItem(QFileInfo(ownPath).fileName(), OwnCode);
        cbxPassphraseList->setItemData(BuiltInRows, QDir::toNativeSeparators(ownPath), Qt::ToolTipRole);
    }
    // Has to be added last, because BrowseRow takes the last row to be this one.
    cbxPassphraseList->addItem(T(TextId::PassphraseOwnList), BrowseCode);
}

int PassphrasePage::OwnRow() const {
    // With 10 built-in lists the box has 11 rows without an own list, which gives -1, and 12 with
    // one, which gives row 10.
    return cbxPassphraseList->count() > BuiltInRows + 1 ? BuiltInRows : -1;
}

int PassphrasePage::BrowseRow() const {
    return cbxPassphraseList->count() - 1;
}

bool PassphrasePage::OwnListChosen() const {
    // Goes by the row now shown, not by the stored setting: the two differ when the own list is
    // stored as the choice but has no row.
    return cbxPassphraseList->currentData().toString() == OwnCode;
}

void PassphrasePage::SelectStoredList() {
    const std::string list = settings().GetPassphraseList();
    int row = list == Settings::OwnPassphraseList ? OwnRow() : FindPassphraseList(list);
    // Reached when the own list is chosen but has no row, or when the stored code is not a
    // built-in one. Only the shown row falls back to the language's default; the setting is left
    // as it is.
    if (row < 0) row = FindPassphraseList(DefaultPassphraseListFor(settings().GetLanguage()));
    const QSignalBlocker quiet(cbxPassphraseList);
    cbxPassphraseList->setCurrentIndex(row);
}

void PassphrasePage::cbxPassphraseListActivated(int row) {
    // The box already shows the browse row when this runs, so leaving without a new file has to
    // bring the stored row back through SelectStoredList.
    if (row == BrowseRow()) {
        QString allFiles = T(TextId::AllFilesFilter);
        // In a Qt file filter "*.*" can hide names without a dot, while "*" matches every name.
        allFiles.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
        const QString path =
            services_.dialogs().OpenFileName(services_.Owner(), {T(TextId::TextFilesFilter), allFiles});
        if (path.isEmpty()) {
            SelectStoredList();
            return;
        }
        // The file is checked against the separator now in the box before any setting is written.
        const WordListLoad load =
            LoadWordListFile(std::filesystem::path(FromQ(path)), FromQ(edtPassphraseSeparator->text()));
        if (load.error != WordListError::None) {
            // A file chosen now and refused leaves the choice as it was.
            SelectStoredList();
            Warn(ToQ(FormatText(Text(TextId::WordListRefused),
                                {FromQ(QFileInfo(path).fileName()), FromQ(RefusalText(load))})));
            return;
        }
        // The path and the choice are saved before the box is refilled, because SelectStoredList
        // reads the choice from the settings and needs the own row that FillListBox adds.
        settings().SavePassphraseOwnList(FromQ(path));
        settings().SavePassphraseList(Settings::OwnPassphraseList);
        FillListBox(path);
        SelectStoredList();
        // The result of the check above is kept, so the file is not read twice. ownLoad_, ownList_
        // and loadedSeparator_ describe the same reading and have to change together.
        ownLoad_ = load;
        ownList_ = load.list;
        loadedSeparator_ = FromQ(edtPassphraseSeparator->text());
        ShowListNote();
        emit OptionsChanged();
        return;
    }
    settings().SavePassphraseList(cbxPassphraseList->itemData(row).toString().toStdString());
    // Reads the file if the own row was picked again, and drops the held list if a built-in one
    // was picked.
    LoadOwnList();
    emit OptionsChanged();
}

void PassphrasePage::LoadOwnList() {
    // Emptied first, so that a built-in choice leaves nothing behind from an earlier own list. A
    // refusal here opens no dialog and keeps the stored choice: ownLoad_ holds the reason for the
    // note, and CheckFields and PageShown try again.
    ownList_.reset();
    ownLoad_ = {};
    if (OwnListChosen()) {
        // Remembered so that edtPassphraseSeparatorEdited reads the file again only when the
        // separator really differs.
        loadedSeparator_ = FromQ(edtPassphraseSeparator->text());
        ownLoad_ =
            LoadWordListFile(std::filesystem::path(settings().GetPassphraseOwnList()), loadedSeparator_);
        ownList_ = ownLoad_.list;
    }
    ShowListNote();
    emit OptionsChanged();
}

void PassphrasePage::ShowListNote() {
    QStringList notes;
    bool refused = false;
    if (OwnListChosen()) {
        // A refused list gets one note, with the reason and the name of the list used instead. A
        // usable one can get up to three, joined with blanks; a built-in list gets none, which
        // clears the label.
        if (ownLoad_.error != WordListError::None) {
            refused = true;
            notes << ToQ(FormatText(Text(TextId::WordListFallback),
                                    {FromQ(RefusalText(ownLoad_)),
                                     FromQ(ListName(DefaultPassphraseListFor(settings().GetLanguage())))}));
        } else {
            if (ownLoad_.duplicates > 0)
                notes << ToQ(FormatText(CountedText(TextId::WordListDuplicates, ownLoad_.duplicates),
                                        {ToU16(ownLoad_.duplicates)}));
            if (ownLoad_.fewWords) {
                char bits[32];
                // Two decimals are shown, so 10.966 reads as 10.97; snprintf keeps the text within
                // the buffer.
                std::snprintf(bits, sizeof bits, "%.2f", ownLoad_.bitsPerWord);
                notes << ToQ(FormatText(CountedText(TextId::WordListFewWords, ownLoad_.words),
                                        {ToU16(ownLoad_.words), FromUtf8(bits)}));
            }
            // Depends on the separator box as it is now; a changed separator gets here again
            // through LoadOwnList.
            if (ownLoad_.prefixes && edtPassphraseSeparator->text().isEmpty())
                notes << ToQ(Text(TextId::WordListPrefixes));
        }
    }
    const QString text = notes.join(QLatin1Char(' '));
    lblPassphraseListNote->setText(text);
    lblPassphraseListNote->setToolTip(text);
    QPalette palette = lblPassphraseListNote->palette();
    // Set on each call, or the red of a refusal would stay under a later, harmless note. The local
    // palette hides the page's own, hence this->palette().
    palette.setColor(QPalette::WindowText,
                     refused ? QColor(170, 0, 0) : this->palette().color(QPalette::WindowText));
    lblPassphraseListNote->setPalette(palette);
    // Built from the status tip each time instead of being added to, so repeated calls do not pile
    // up old notes.
    cbxPassphraseList->setAccessibleDescription(cbxPassphraseList->statusTip() +
                                                (text.isEmpty() ? QString() : QLatin1Char(' ') + text));
}

void PassphrasePage::WordsCheck() {
    // Text that is not a number becomes -1 and takes the same path as a count out of range: a
    // warning, then the stored count is put back.
    long long value = ParseNumber(cbxPassphraseWords->currentText());
    if (value >= MinPassphraseWords && value <= MaxPassphraseWords) {
        settings().SetPassphraseWords(static_cast<int>(value));
    } else {
        Warn(ToQ(FormatText(Text(TextId::PassphraseWordsRange),
                            {ToU16(MinPassphraseWords), ToU16(MaxPassphraseWords)})));
        value = settings().GetPassphraseOptions().words;
    }
    cbxPassphraseWords->setEditText(QString::number(value));
}

void PassphrasePage::PassphraseCaseClick() {
    // Works out the case from all three buttons, so one handler serves them all.
    settings().SavePassphraseCase(static_cast<PassphraseCase>(Options().wordCase));
}

void PassphrasePage::chkPassphraseDigitClick() {
    settings().SavePassphraseDigit(chkPassphraseDigit->isChecked());
}

// The box holds one character: a character typed beside the present one replaces it.
void PassphrasePage::edtPassphraseSeparatorEdited(const QString& text) {
    std::u16string separator = FromQ(text);
    if (!IsPassphraseSeparator(separator)) {
        const auto cursor = static_cast<std::size_t>(edtPassphraseSeparator->cursorPosition());
        // Takes the character before the cursor, the one just typed. Adding "+" after "-" gives
        // "-+" with the cursor at 2, so start is 1 and "+" stays; typed in front, the cursor is at
        // 1 and start is 0, and "+" stays again.
        std::size_t start = cursor > 0 ? cursor - 1 : 0;
        // A character outside the basic plane takes two UTF-16 units. If start falls on the second
        // one, it steps back to the first, so the pair is not torn apart.
        if (start > 0 && start < separator.size() && separator[start] >= 0xDC00 && separator[start] <= 0xDFFF)
            --start;
        int units = 1;
        CharacterAt(separator, start, units);
        separator = separator.substr(start, static_cast<std::size_t>(units));
        // setText does not send textEdited, so this handler is not called again by its own change.
        edtPassphraseSeparator->setText(ToQ(separator));
    }
    settings().SavePassphraseSeparator(separator);
    // A word of the own list may hold the new separator, and the prefixes matter only without one.
    if (OwnListChosen() && separator != loadedSeparator_) LoadOwnList();
}

}  // namespace kw
