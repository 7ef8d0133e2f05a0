// The password pages, the list page's stored options and the stored settings that feed them.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QUrl>

#include "support/Error.h"
#include "support/Text.h"
#include "support/Texts.h"
#include "ui/PageList.h"
#include "ui/QtText.h"
#include "ui/UnitMain.h"

namespace kw {

namespace {

constexpr int MinLength = 1;
constexpr int MaxLength = MaxPasswordLength;
constexpr long long MaxCount = 2147483647LL;

// A whole decimal number in the 32-bit range, or -1.
long long ParseNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : -1;
}

QString Decimal(long long value) { return QString::number(value); }

}  // namespace

void TfrmMain::ConnectHandlers() {
    connect(lvPages, &TPageList::PageSelected, this, &TfrmMain::lvPagesSelect);
    connect(btnGenerate, &QPushButton::clicked, this, &TfrmMain::btnGenerateClick);
    connect(btnGenerateList, &QPushButton::clicked, this, &TfrmMain::btnGenerateClick);
    connect(btnCopyPasswordToClipboard, &QPushButton::clicked, this, &TfrmMain::btnCopyPasswordToClipboardClick);
    for (QComboBox* box : {cbxSimplePasswordLength, cbxPronounPasswordLength}) box->installEventFilter(this);
    edtPswListCount->installEventFilter(this);

    for (QCheckBox* box : {chkUseLowCase, chkUseUpCase, chkUseDigits, chkUseSpecial})
        connect(box, &QCheckBox::clicked, this, &TfrmMain::SimpleClassesClick);
    connect(chkExcludeSymbolsSimple, &QCheckBox::clicked, this, &TfrmMain::chkExcludeSymbolsSimpleClick);
    connect(edtExcludeSymbolsSimple, &QLineEdit::textChanged, this,
            [this](const QString& text) { settings_->SaveSimpleExcludedChars(FromQ(text)); });
    connect(btnSimpleDefaultExclusive, &QToolButton::clicked, this, &TfrmMain::btnSimpleDefaultExclusiveClick);

    connect(cbxPatternProfile, &QComboBox::activated, this, &TfrmMain::cbxPatternProfileSelect);
    connect(btnSaveProfile, &QToolButton::clicked, this, &TfrmMain::btnSaveProfileClick);
    connect(btnDeleteProfile, &QToolButton::clicked, this, &TfrmMain::btnDeleteProfileClick);
    connect(chkExcludeSymbolsPattern, &QCheckBox::clicked, this, &TfrmMain::chkExcludeSymbolsPatternClick);
    connect(btnPatternDefaultExclusive, &QToolButton::clicked, this, &TfrmMain::btnPatternDefaultExclusiveClick);

    for (QRadioButton* button : {radLowerCase, radUpperCase, radMixedCase})
        connect(button, &QRadioButton::clicked, this, &TfrmMain::CaseModeClick);
    connect(chkUseSubstitution, &QCheckBox::clicked, this, &TfrmMain::chkUseSubstitutionClick);
    for (QRadioButton* button : {radSubstitutionSingle, radSubstitutionMulti})
        connect(button, &QRadioButton::clicked, this, &TfrmMain::SubstitutionMethodClick);

    connect(cbxPswListProfile, &QComboBox::activated, this, &TfrmMain::cbxPswListProfileSelect);
    connect(btnCopyPasswordsList, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(memPasswordsList->toPlainText());
    });

    connect(cbxLanguages, &QComboBox::activated, this, &TfrmMain::cbxLanguagesSelect);
    connect(btnAboutTranslator, &QToolButton::clicked, this, &TfrmMain::btnAboutTranslatorClick);
    connect(chkStayOnTop, &QCheckBox::clicked, this, &TfrmMain::chkStayOnTopClick);
    connect(chkClearClipboardOnExit, &QCheckBox::clicked, this, &TfrmMain::chkClearClipboardOnExitClick);

    connect(lblAuthorUrl, &QLabel::linkActivated, this, &TfrmMain::OpenLink);
    connect(lblIconsAuthorUrl, &QLabel::linkActivated, this, &TfrmMain::OpenLink);
    connect(lblAuthorEmail, &QLabel::linkActivated, this, &TfrmMain::MailLink);
}

// ---- stored settings into the controls

void TfrmMain::ApplyMainSettings() {
    ApplyLanguageSetting();
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    const QRect frame = frameGeometry();
    // Before the window manager has framed the window its outer size is not known yet; the described
    // outer width and a usual caption stand in for it.
    const int outerWidth = frame.width() > width() ? frame.width() : WindowWidth;
    const int outerHeight = frame.height() > height() ? frame.height() : ClientHeight + 2 * FrameBorder + 22;
    int left = 0, top = 0;
    settings_->GetMainPosition({screen.x(), screen.y(), screen.width(), screen.height()}, outerWidth, outerHeight,
                               left, top);
    chkStayOnTop->setChecked(settings_->GetStayOnTop());
    chkStayOnTopClick();
    move(left, top);
    chkClearClipboardOnExit->setChecked(settings_->GetClearClipboard());
}

void TfrmMain::ApplySimpleSettings() {
    cbxSimplePasswordLength->setEditText(Decimal(settings_->GetSimpleLength()));
    bool lower = false, upper = false, special = false, digits = false;
    settings_->GetSimpleCharClasses(lower, upper, special, digits);
    chkUseLowCase->setChecked(lower);
    chkUseUpCase->setChecked(upper);
    chkUseDigits->setChecked(digits);
    chkUseSpecial->setChecked(special);
    SimpleClassesClick();
    chkExcludeSymbolsSimple->setChecked(settings_->GetSimpleExclude());
    chkExcludeSymbolsSimpleClick();
    edtExcludeSymbolsSimple->setText(ToQ(settings_->GetSimpleExcludedChars()));
}

void TfrmMain::ApplyPronounceableSettings() {
    cbxPronounPasswordLength->setEditText(Decimal(settings_->GetPronounceableLength()));
    switch (settings_->GetCaseMode()) {
        case 0: radLowerCase->setChecked(true); break;
        case 1: radUpperCase->setChecked(true); break;
        case 2: radMixedCase->setChecked(true); break;
        default: AssertFailed("Settings", 461);
    }
    chkUseSubstitution->setChecked(settings_->GetUseSubstitution());
    chkUseSubstitutionClick();
    radSubstitutionMulti->setChecked(settings_->GetMultiSubstitution());
    radSubstitutionSingle->setChecked(!radSubstitutionMulti->isChecked());
}

void TfrmMain::ApplyListSettings() {
    const int method = settings_->GetListMethod();
    if (method < cbxPswListProfile->count())
        cbxPswListProfile->setCurrentIndex(method);
    else if (cbxPswListProfile->count() > 0)
        cbxPswListProfile->setCurrentIndex(cbxPswListProfile->count() - 1);
    cbxPswListProfileSelect();
    edtPswListCount->setText(Decimal(settings_->GetListCount()));
}

void TfrmMain::SaveNumericFields() {
    const long long simple = ParseNumber(cbxSimplePasswordLength->currentText());
    if (simple >= MinLength && simple <= MaxLength) settings_->SetSimpleLength(static_cast<int>(simple));
    const long long pronounceable = ParseNumber(cbxPronounPasswordLength->currentText());
    if (pronounceable >= MinLength && pronounceable <= MaxLength)
        settings_->SetPronounceableLength(static_cast<int>(pronounceable));
    const long long count = ParseNumber(edtPswListCount->text());
    if (count >= 0 && count <= MaxCount) settings_->SetListCount(static_cast<int>(count));
}

// ---- Generate and Copy

void TfrmMain::btnGenerateClick() {
    if (!generator_) return;  // only when creating it failed and the window is closing
    switch (SelectedPage()) {
        case PageSimple: {
            // Leaving the box checks it; this only matters when the click came without a focus change.
            LengthCheck(cbxSimplePasswordLength);
            const int length = static_cast<int>(ParseNumber(cbxSimplePasswordLength->currentText()));
            const std::u16string exclusion =
                chkExcludeSymbolsSimple->isChecked() ? FromQ(edtExcludeSymbolsSimple->text()) : std::u16string();
            edtPassword->setText(ToQ(generator_->GenerateSimple(length, chkUseLowCase->isChecked(),
                                                               chkUseUpCase->isChecked(), chkUseDigits->isChecked(),
                                                               chkUseSpecial->isChecked(), exclusion, nullptr, 0)));
            break;
        }
        case PagePattern: {
            const std::u16string exclusion = chkExcludeSymbolsPattern->isChecked()
                                                 ? FromQ(edtExcludeSymbolsPattern->text())
                                                 : std::u16string();
            edtPassword->setText(ToQ(generator_->GenerateByPattern(FromQ(edtPattern->text()), exclusion,
                                                                  chkShuffle->isChecked(), nullptr, 0)));
            break;
        }
        case PagePronounceable: {
            LengthCheck(cbxPronounPasswordLength);
            const int length = static_cast<int>(ParseNumber(cbxPronounPasswordLength->currentText()));
            int caseMode = 0;
            if (radLowerCase->isChecked())
                caseMode = 0;
            else if (radUpperCase->isChecked())
                caseMode = 1;
            else if (radMixedCase->isChecked())
                caseMode = 2;
            else
                AssertFailed("UnitMain", 540);
            edtPassword->setText(ToQ(generator_->GeneratePronounceable(length, caseMode,
                                                                      chkUseSubstitution->isChecked(),
                                                                      radSubstitutionMulti->isChecked(), nullptr, 0)));
            break;
        }
        default: break;  // the list run comes with the list page's own behaviour
    }
}

void TfrmMain::btnCopyPasswordToClipboardClick() { QGuiApplication::clipboard()->setText(edtPassword->text()); }

void TfrmMain::LengthCheck(QComboBox* box) {
    long long value = ParseNumber(box->currentText());
    const bool simple = box == cbxSimplePasswordLength;
    if (value >= MinLength && value <= MaxLength) {
        if (simple)
            settings_->SetSimpleLength(static_cast<int>(value));
        else
            settings_->SetPronounceableLength(static_cast<int>(value));
    } else {
        Warn(ToQ(FormatText(Text(908), {ToU16(MinLength), ToU16(MaxLength)})));
        value = simple ? settings_->GetSimpleLength() : settings_->GetPronounceableLength();
    }
    box->setEditText(Decimal(value));
}

void TfrmMain::CountCheck() {
    long long value = ParseNumber(edtPswListCount->text());
    if (value >= 0 && value <= MaxCount) {
        settings_->SetListCount(static_cast<int>(value));
    } else {
        Warn(ToQ(FormatText(Text(406), {ToU16(0), ToU16(MaxCount)})));
        value = settings_->GetListCount();
    }
    edtPswListCount->setText(Decimal(value));
}

// ---- Simple page

void TfrmMain::SimpleClassesClick() {
    settings_->SaveSimpleCharClasses(chkUseLowCase->isChecked(), chkUseUpCase->isChecked(), chkUseDigits->isChecked(),
                                     chkUseSpecial->isChecked());
}

void TfrmMain::chkExcludeSymbolsSimpleClick() {
    const bool on = chkExcludeSymbolsSimple->isChecked();
    edtExcludeSymbolsSimple->setEnabled(on);
    btnSimpleDefaultExclusive->setEnabled(on);
    settings_->SaveSimpleExclude(on);
}

void TfrmMain::btnSimpleDefaultExclusiveClick() {
    edtExcludeSymbolsSimple->setText(ToQ(Settings::DefaultExcludedChars()));
}

// ---- Pronounceable page

void TfrmMain::CaseModeClick() {
    settings_->SaveCaseMode(radLowerCase->isChecked() ? 0 : radUpperCase->isChecked() ? 1 : 2);
}

void TfrmMain::chkUseSubstitutionClick() {
    const bool on = chkUseSubstitution->isChecked();
    radSubstitutionSingle->setEnabled(on);
    radSubstitutionMulti->setEnabled(on);
    settings_->SaveUseSubstitution(on);
}

void TfrmMain::SubstitutionMethodClick() { settings_->SaveMultiSubstitution(radSubstitutionMulti->isChecked()); }

// ---- Pattern page and its profiles

const PatternProfile* TfrmMain::ProfileAt(int row) const {
    return row >= 0 && row < static_cast<int>(profiles_.size()) ? profiles_[static_cast<size_t>(row)].get()
                                                                : nullptr;
}

void TfrmMain::InsertProfile(std::unique_ptr<PatternProfile> profile) {
    // Rows after the built-in one stay sorted, without regard to case.
    const QString name = ToQ(profile->name);
    int row = 1;
    while (row < cbxPatternProfile->count() &&
           QString::localeAwareCompare(cbxPatternProfile->itemText(row).toLower(), name.toLower()) <= 0)
        ++row;
    cbxPatternProfile->insertItem(row, name);
    profiles_.insert(profiles_.begin() + row, std::move(profile));
}

void TfrmMain::SaveAllProfiles() {
    std::vector<const PatternProfile*> user;
    for (size_t i = 1; i < profiles_.size(); ++i) user.push_back(profiles_[i].get());
    settings_->SaveProfiles(user);
}

void TfrmMain::LoadProfiles() {
    cbxPatternProfile->clear();
    profiles_.clear();
    settings_->ClearLoadedProfileNames();
    auto builtIn = std::make_unique<PatternProfile>();
    builtIn->name = Settings::DefaultProfileName();
    builtIn->shuffle = true;
    builtIn->exclSymbols = Settings::DefaultExcludedChars();
    cbxPatternProfile->addItem(ToQ(builtIn->name));
    profiles_.push_back(std::move(builtIn));
    std::unique_ptr<PatternProfile> profile;
    for (int index = 0; settings_->ReadProfile(index, profile); ++index)
        if (profile) InsertProfile(std::move(profile));
    cbxPatternProfile->setCurrentIndex(0);
    cbxPatternProfileSelect();
    SaveAllProfiles();
    settings_->ClearLoadedProfileNames();
}

void TfrmMain::cbxPatternProfileSelect() {
    const PatternProfile* profile = ProfileAt(cbxPatternProfile->currentIndex());
    Check(profile != nullptr, "UnitMain", 611);
    edtPattern->setText(ToQ(profile->pattern));
    chkShuffle->setChecked(profile->shuffle);
    chkExcludeSymbolsPattern->setChecked(profile->exclude);
    chkExcludeSymbolsPatternClick();
    edtExcludeSymbolsPattern->setText(ToQ(profile->exclSymbols));
}

void TfrmMain::btnSaveProfileClick() {
    const QString name = cbxPatternProfile->currentText();
    if (name.trimmed().isEmpty()) {
        Warn(T(212));
        cbxPatternProfile->setFocus();
        return;
    }
    if (name == ToQ(Settings::DefaultProfileName())) {
        Warn(T(213));
        cbxPatternProfile->setFocus();
        return;
    }
    for (int row = 1; row < cbxPatternProfile->count(); ++row) {
        if (cbxPatternProfile->itemText(row) != name) continue;
        if (Ask(ToQ(FormatText(Text(215), {FromQ(name)})))) {
            PatternProfile& profile = *profiles_[static_cast<size_t>(row)];
            profile.pattern = FromQ(edtPattern->text());
            profile.shuffle = chkShuffle->isChecked();
            profile.exclude = chkExcludeSymbolsPattern->isChecked();
            profile.exclSymbols = FromQ(edtExcludeSymbolsPattern->text());
            settings_->WriteProfile(profile, row);
        } else {
            cbxPatternProfile->setFocus();
        }
        return;
    }
    auto profile = std::make_unique<PatternProfile>();
    profile->name = FromQ(name);
    profile->pattern = FromQ(edtPattern->text());
    profile->shuffle = chkShuffle->isChecked();
    profile->exclude = chkExcludeSymbolsPattern->isChecked();
    profile->exclSymbols = FromQ(edtExcludeSymbolsPattern->text());
    InsertProfile(std::move(profile));
    cbxPatternProfile->setEditText(name);
    SaveAllProfiles();
}

void TfrmMain::btnDeleteProfileClick() {
    const QString name = cbxPatternProfile->currentText();
    if (name == ToQ(Settings::DefaultProfileName())) {
        Warn(T(214));
        return;
    }
    for (int row = 1; row < cbxPatternProfile->count(); ++row) {
        if (cbxPatternProfile->itemText(row) != name) continue;
        if (!Ask(ToQ(FormatText(Text(216), {FromQ(name)})))) return;
        cbxPatternProfile->removeItem(row);
        profiles_.erase(profiles_.begin() + row);
        SaveAllProfiles();
        cbxPatternProfile->setCurrentIndex(0);
        cbxPatternProfileSelect();
        return;
    }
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

void TfrmMain::OpenLink(const QString& target) { QDesktopServices::openUrl(QUrl(target)); }

void TfrmMain::MailLink(const QString& target) {
    QDesktopServices::openUrl(QUrl(ToQ(FormatText(FromQ(target), {OwnFileVersion()}))));
}

}  // namespace kw
