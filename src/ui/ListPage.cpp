// The List page: [LIST] of the settings file; a run, Save and Copy.
#include "ui/ListPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <filesystem>
#include <new>

#include "engine/PasswordGenerator.h"
#include "localization/Language.h"
#include "settings/Settings.h"
#include "support/Error.h"
#include "support/LineStore.h"
#include "support/ListFile.h"
#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/StringHelpers.h"
#include "support/SystemMemory.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/LinesView.h"
#include "ui/PageLayout.h"
#include "ui/QtText.h"
#include "ui/QtTranslations.h"

namespace kw {

ListPage::ListPage(PageServices& services, QWidget* parent, QIcon generateIcon, QIcon stopIcon)
    : WindowPage(services, parent), generateIcon_(std::move(generateIcon)), stopIcon_(std::move(stopIcon)) {
    pnlListDescr = MakeHeader(this, "Password list generation");
    gbxListParam = MakeGroup(this, "Parameters", Layout::ParamTop, 70);
    lblPswListProfile = MakeLabel(gbxListParam, "Profile:", 9, 24);
    cbxPswListProfile = new QComboBox(gbxListParam);
    cbxPswListProfile->setGeometry(100, 20, 152, 21);
    cbxPswListProfile->setStatusTip(QStringLiteral("Select profile to generate passwords"));
    lblPswListCount = MakeLabel(gbxListParam, "Count:", 9, 48);
    edtPswListCount = MakeEdit(gbxListParam, "Define passwords count to generate", 100, 44, 96);
    edtPswListCount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtPswListCount));
    const int passwordsTop = Layout::ParamTop + 70 + 3;
    gbxPasswords = MakeGroup(this, "Passwords", passwordsTop, Layout::PagesHeight - passwordsTop - 3);
    // Read-only, both scroll bars, no wrapping: the view's own behaviour.
    memPasswordsList = new TLinesView(gbxPasswords);
    memPasswordsList->setGeometry(9, 18, 256, 144);
    memPasswordsList->setFont(CourierFont(13));
    memPasswordsList->setStatusTip(QStringLiteral("Resulting passwords list"));
    btnGenerateList = MakeButton(gbxPasswords, generateIcon_, "Generate", "Generate passwords list",
                                 QRect(9, 170, 136, 27));
    btnSavePasswordsList =
        MakeButton(gbxPasswords, LoadIcon("save-list"), "", "Save passwords list", QRect(205, 170, 28, 27));
    btnCopyPasswordsList = MakeButton(gbxPasswords, LoadIcon("copy"), "",
                                      "Copy passwords list into clipboard", QRect(237, 170, 28, 27));

    KW_NAME(pnlListDescr);
    KW_NAME(gbxListParam);
    KW_NAME(lblPswListProfile);
    KW_NAME(cbxPswListProfile);
    KW_NAME(lblPswListCount);
    KW_NAME(edtPswListCount);
    KW_NAME(gbxPasswords);
    KW_NAME(memPasswordsList);
    KW_NAME(btnGenerateList);
    KW_NAME(btnSavePasswordsList);
    KW_NAME(btnCopyPasswordsList);
    SetHeader(pnlListDescr);

    using B = TextBinding;
    Bind({
        {pnlListDescr, B::Caption, TextId::ListDescription},
        {gbxListParam, B::Title, TextId::Parameters},
        {lblPswListProfile, B::Caption, TextId::ListProfile},
        {cbxPswListProfile, B::StatusTip, TextId::ListProfileHint},
        {lblPswListCount, B::Caption, TextId::ListCount},
        {edtPswListCount, B::StatusTip, TextId::ListCountHint},
        {gbxPasswords, B::Title, TextId::Passwords},
        {memPasswordsList, B::StatusTip, TextId::PasswordsListHint},
        {btnGenerateList, B::Caption, TextId::Generate},
        {btnGenerateList, B::StatusTip, TextId::GenerateListHint},
        {btnSavePasswordsList, B::StatusTip, TextId::SaveListHint},
        {btnCopyPasswordsList, B::StatusTip, TextId::CopyListHint},
    });

    CheckOnLeave({edtPswListCount});
    connect(btnGenerateList, &QPushButton::clicked, this, Guarded(this, &ListPage::GenerateList));
    connect(cbxPswListProfile, &QComboBox::activated, this,
            Guarded(this, &ListPage::cbxPswListProfileSelect));
    connect(btnCopyPasswordsList, &QPushButton::clicked, this,
            Guarded(this, &ListPage::btnCopyPasswordsListClick));
    connect(btnSavePasswordsList, &QPushButton::clicked, this,
            Guarded(this, &ListPage::btnSavePasswordsListClick));
    connect(cbxPswListProfile, &QComboBox::currentIndexChanged, this, &ListPage::MethodChanged);
}

int ListPage::NameId() const {
    return TextId::ListPage;
}

void ListPage::AddMethodRows() {
    for (int row = 0; row < services_.MethodPageCount(); ++row) cbxPswListProfile->insertItem(row, QString());
    btnGenerateList->setIcon(generateIcon_);
}

void ListPage::ApplySettings() {
    cbxPswListProfile->setCurrentIndex(
        Settings::ListMethodRow(settings().GetListMethod(), cbxPswListProfile->count()));
    cbxPswListProfileSelect();
    edtPswListCount->setText(QString::number(settings().GetListCount()));
}

void ListPage::SaveFields() {
    settings().SaveNumericField(SettingId::ListCount, FromQ(edtPswListCount->text()));
}

QAbstractButton* ListPage::GenerateButton() const {
    return btnGenerateList;
}

QAbstractButton* ListPage::CopyButton() const {
    return btnCopyPasswordsList;
}

int ListPage::MethodRow() const {
    return cbxPswListProfile->currentIndex();
}

// The method names follow the language; the chosen method stays chosen.
void ListPage::TextsApplied() {
    const int selected = cbxPswListProfile->currentIndex();
    for (int row = 0; row < cbxPswListProfile->count() && row < services_.MethodPageCount(); ++row)
        cbxPswListProfile->setItemText(row, ToQ(language.GetString(services_.MethodPage(row)->NameId(),
                                                                   FromQ(cbxPswListProfile->itemText(row)))));
    cbxPswListProfile->setCurrentIndex(selected);
    memPasswordsList->SetMenuTexts(T(TextId::Copy), T(TextId::SelectAll));
}

void ListPage::ApplyAccessibleNames() {
    NameByLabel(lblPswListProfile, cbxPswListProfile);
    NameByLabel(lblPswListCount, edtPswListCount);
    for (QWidget* control :
         std::initializer_list<QWidget*>{memPasswordsList, btnSavePasswordsList, btnCopyPasswordsList})
        control->setAccessibleName(control->statusTip());
}

void ListPage::FieldLeft(QObject* field) {
    if (field == edtPswListCount) Guard([this] { CountCheck(); });
}

void ListPage::SetListButton(bool running) {
    btnGenerateList->setText(running ? ListProgressCaption(0) : T(TextId::Generate));
    btnGenerateList->setIcon(running ? stopIcon_ : generateIcon_);
    // At once: the run that follows keeps the event loop from painting until its first progress step.
    btnGenerateList->repaint();
}

void ListPage::ShowRunProgress(const RunProgress& progress) {
    if (progress.stage == RunProgress::Started) stopRequested_ = false;
    if (progress.stage != RunProgress::Advanced) return;
    // Told every 100 passwords but changing once per cent: only a new caption costs a repaint.
    const QString text = ListProgressCaption(progress.percent);
    if (btnGenerateList->text() != text) {
        btnGenerateList->setText(text);
        btnGenerateList->repaint();
    }
}

void ListPage::GenerateList() {
    PasswordGenerator* generator = services_.generator();
    if (!generator) return;  // only when creating it failed and the window is closing
    if (generator->Running()) {
        // The press during a run cancels it; the run asks after its current password.
        stopRequested_ = true;
        SetListButton(false);
        return;
    }
    // Leaving the count box has checked it; a press that came without leaving the box checks it here. A
    // stored count that no longer fits (another method, longer passwords) has been refused with it.
    if (!CountCheck()) return;
    PasswordPage* source = services_.MethodPage(MethodRow());
    Check(source != nullptr, "UnitMain", 702);
    source->CheckFields();
    const std::optional<MethodRequest> request = source->Request();
    if (!request) return;
    services_.ShowNothingToDraw(request->Verdict());
    // The button returns to "Generate" however the run ends, an error included.
    struct Restore {
        ListPage* page;
        ~Restore() { page->SetListButton(false); }
    } restore{this};
    SetListButton(true);
    const auto count = static_cast<unsigned>(ParseNumber(edtPswListCount->text()));
    try {
        services_.ShowPassword(MethodRow(), request->Generate(*generator, memPasswordsList, count),
                               request->Entropy());
        // A run ended by Cancel says what it kept.
        const long long kept = memPasswordsList->LineCount();
        if (stopRequested_ && kept < static_cast<long long>(count))
            services_.ShowStatus(ToQ(FormatText(CountedText(TextId::ListKept, count),
                                                {FromQ(GroupedNumber(kept)), FromQ(GroupedNumber(count))})));
    } catch (const std::bad_alloc&) {
        // The check before the run leaves room, but other programs may take it meanwhile. The run has
        // ended (flag cleared, page list back) and the lines so far stay in the box.
        SetListButton(false);
        const long long made = memPasswordsList->LineCount();
        Warn(ToQ(FormatText(CountedText(TextId::ListOutOfMemory, made), {ToU16(made)})));
        services_.ShowPassword(MethodRow(), {}, std::nullopt);
    }
}

bool ListPage::ListFitsInMemory(long long count, bool warn) {
    const std::optional<std::uint64_t> available = AvailableMemory();
    if (!available) return true;  // the system cannot tell; a run that runs out stops and keeps its lines
    const PasswordPage* source = services_.MethodPage(MethodRow());
    const std::optional<MethodRequest> request = source ? source->Request() : std::nullopt;
    const std::uint64_t needed =
        LineStore::BytesFor(static_cast<std::uint64_t>(count), request ? request->LongestLine() : 0);
    if (needed <= *available) return true;
    if (!warn) return false;
    constexpr std::uint64_t MiB = 1024 * 1024;
    Warn(ToQ(FormatText(CountedText(TextId::ListTooLargeForMemory, count),
                        {ToU16(count), ToU16(static_cast<long long>((needed + MiB - 1) / MiB)),
                         ToU16(static_cast<long long>(*available / MiB))})));
    return false;
}

bool ListPage::CountCheck() {
    long long value = ParseNumber(edtPswListCount->text());
    const bool inRange = value >= 0 && value <= MaxPasswordCount;
    if (!inRange) Warn(ToQ(FormatText(Text(TextId::ListCountRange), {ToU16(0), ToU16(MaxPasswordCount)})));
    if (inRange && ListFitsInMemory(value, true)) {
        settings().SetListCount(static_cast<int>(value));
        edtPswListCount->setText(QString::number(value));
        return true;
    }
    value = settings().GetListCount();
    edtPswListCount->setText(QString::number(value));
    // The stored count may not fit either (another method or longer passwords since it was stored).
    return ListFitsInMemory(value, false);
}

void ListPage::cbxPswListProfileSelect() {
    const int row = cbxPswListProfile->currentIndex();
    Check(row >= 0, "UnitMain", 702);
    settings().SaveListMethod(row);
}

void ListPage::btnSavePasswordsListClick() {
    if (services_.generator() && services_.generator()->Running()) {
        Warn(T(TextId::StopGenerationFirst));
        return;
    }
    // "*.*" matches only names with a dot outside Windows: the all-files type lists every file here.
    QString allFiles = T(TextId::AllFilesFilter);
    allFiles.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
    const QString path = services_.dialogs().SaveFileName(
        services_.Owner(), {T(TextId::TextFilesFilter), allFiles}, QStringLiteral("txt"));
    if (path.isEmpty()) return;
    const IoResult saved = WriteListFile(std::filesystem::path(FromQ(path)), memPasswordsList->Lines());
    if (!saved.ok())
        Warn(ToQ(FormatText(Text(TextId::ListNotSaved),
                            {FromQ(QDir::toNativeSeparators(path)), FromUtf8(saved.message())})));
}

void ListPage::btnCopyPasswordsListClick() {
    services_.CopySecret(memPasswordsList->Text());
}

QString GroupedNumber(long long value) {
    const LangInfo* current = language.current();
    const QString name = current ? QtLocaleFor(current->langId) : QString();
    const QLocale locale = name.isEmpty() ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(name);
    return locale.toString(value);
}

QString ListProgressCaption(int percent) {
    return ToQ(Text(TextId::Cancel)) + QStringLiteral(" (%1%)").arg(percent, 2, 10, QLatin1Char('0'));
}

}  // namespace kw
