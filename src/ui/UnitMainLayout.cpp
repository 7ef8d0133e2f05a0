// The window's controls: kinds, sizes, places and design-time English texts.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QToolButton>

#include "ui/Fonts.h"
#include "ui/LinesView.h"
#include "ui/PageList.h"
#include "ui/QtResources.h"
#include "ui/UnitMain.h"
#include "ui/WindowStyle.h"

namespace kw {

namespace {

constexpr int PageWidth = 280;
constexpr int ListLeft = 3;
constexpr int ListWidth = 133;
constexpr int PagesLeft = ListLeft + ListWidth + 3;
constexpr int InnerWidth = PageWidth - 6;  // a group box with 3-pixel margins
constexpr int ParamTop = 28;               // below the header strip
constexpr int ParamHeight = 190;
constexpr int PasswordTop = ParamTop + ParamHeight + 3;

// The 16-pixel Tango picture and its 32-pixel twin.
QIcon LoadIcon(const char* name) {
    return PictureIcon(QStringLiteral(":/icons/") + QLatin1String(name), QSize(16, 16));
}

QWidget* MakePage(QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setGeometry(PagesLeft, 0, PageWidth, TfrmMain::PagesHeight);
    page->hide();
    return page;
}

QLabel* MakeHeader(QWidget* page, const char* text) {
    auto* header = new QLabel(QString::fromUtf8(text), page);
    header->setGeometry(3, 3, InnerWidth, 22);
    header->setFont(TahomaFont(13, true));
    header->setAlignment(Qt::AlignCenter);
    header->setAutoFillBackground(true);
    return header;
}

QGroupBox* MakeGroup(QWidget* parent, const char* title, int top, int height) {
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    box->setGeometry(3, top, InnerWidth, height);
    return box;
}

QLabel* MakeLabel(QWidget* parent, const char* text, int x, int y) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->move(x, y);
    label->adjustSize();
    label->setProperty("autoSize", true);  // sizes itself to each new caption
    return label;
}

template <class Button>
Button* MakeCheck(QWidget* parent, const char* text, const char* hint, int x, int y, int width = 256) {
    auto* box = new Button(QString::fromUtf8(text), parent);
    box->setGeometry(x, y, width, 17);
    box->setStatusTip(QString::fromUtf8(hint));
    return box;
}

QLineEdit* MakeEdit(QWidget* parent, const char* hint, int x, int y, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(x, y, width, 21);
    edit->setStatusTip(QString::fromUtf8(hint));
    return edit;
}

QToolButton* MakeFlatButton(QWidget* parent, const QIcon& icon, const char* hint, int x, int y) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setGeometry(x, y, 22, 22);
    button->setStatusTip(QString::fromUtf8(hint));
    return button;
}

QPushButton* MakeButton(QWidget* parent, const QIcon& icon, const char* text, const char* hint, QRect rect) {
    auto* button = new QPushButton(icon, QString::fromUtf8(text), parent);
    button->setIconSize(QSize(16, 16));
    button->setGeometry(rect);
    button->setStatusTip(QString::fromUtf8(hint));
    return button;
}

QComboBox* MakeLengthBox(QWidget* parent, int y) {
    auto* box = new QComboBox(parent);
    box->setProperty(NarrowDropDown, true);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    const QString longest = QString::number(MaxPasswordLength);
    box->lineEdit()->setMaxLength(static_cast<int>(longest.size()));
    box->setMaxVisibleItems(20);
    for (const char* row : {"4", "6", "8", "12", "16", "20", "24", "32", "48", "52", "64", "96", "112", "128",
                            "164", "256", "512"})
        box->addItem(QString::fromLatin1(row));
    box->addItem(longest);  // the list ends at the limit
    box->setGeometry(0, y, 50, 21);
    box->setStatusTip(QStringLiteral("Password length in characters"));
    return box;
}

}  // namespace

void TfrmMain::CreateControls() {
    CreateFrame();
    CreateSimplePage();
    CreatePatternPage();
    CreatePronounceablePage();
    CreatePassphrasePage();
    CreatePasswordBox();
    CreateListPage();
    CreateSettingsPage();
    CreateAboutPage();
    UseDesignedFont();
}

// The drop-down lists of the combo boxes are windows of their own, which do not inherit the window's font.
void TfrmMain::UseDesignedFont() {
    for (QComboBox* box : findChildren<QComboBox*>()) box->view()->window()->setFont(box->font());
}

void TfrmMain::CreateFrame() {
    setWindowTitle(QStringLiteral("Keywright"));
    setFont(TahomaFont(11));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The program has given the application this icon already: shared, its pictures are decoded once
    // and sent to the display once.
    const QIcon appIcon = QGuiApplication::windowIcon();
    setWindowIcon(appIcon.isNull() ? ApplicationIcon() : appIcon);

    for (const char* name : {"page-simple", "page-pattern", "page-pronounceable", "page-passphrase",
                             "page-list", "page-settings", "page-about", "stop", "generate"})
        IconsList.push_back(LoadIcon(name));

    auto* client = new QWidget(this);
    client->setFixedSize(ClientWidth, PagesHeight);
    setCentralWidget(client);

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setFixedHeight(StatusHeight);
    setStatusBar(StatusBar);
    setFixedSize(ClientWidth, ClientHeight);

    lvPages = new TPageList(client);
    lvPages->setGeometry(ListLeft, 3, ListWidth, PagesHeight - 6);
    lvPages->setFont(TahomaFont(11));
    lvPages->SetIcons(std::vector<QIcon>(IconsList.begin(), IconsList.begin() + PageCount));
    for (const char* caption :
         {"Simple", "Pattern", "Pronounceable", "Passphrase", "List", "Settings", "About"})
        lvPages->addItem(QString::fromLatin1(caption));
    lvPages->setAccessibleName(QStringLiteral("Pages"));

    pnlSimple = MakePage(client);
    pnlPattern = MakePage(client);
    pnlPronounceable = MakePage(client);
    pnlPassphrase = MakePage(client);
    pnlList = MakePage(client);
    pnlSettings = MakePage(client);
    pnlAbout = MakePage(client);
}

void TfrmMain::CreateSimplePage() {
    pnlSimpleDescr = MakeHeader(pnlSimple, "Simple method");
    gbxSimpleParam = MakeGroup(pnlSimple, "Parameters", ParamTop, ParamHeight);
    lblSimplePasswordLength = MakeLabel(gbxSimpleParam, "Password length:", 9, 24);
    cbxSimplePasswordLength = MakeLengthBox(gbxSimpleParam, 20);
    PlaceLengthBox(lblSimplePasswordLength, cbxSimplePasswordLength);
    chkUseLowCase = MakeCheck<QCheckBox>(gbxSimpleParam, "Lower-case (abcd)",
                                         "Allow lower-case characters entries into password", 9, 50);
    chkUseUpCase = MakeCheck<QCheckBox>(gbxSimpleParam, "UPPER-case (ABCD)",
                                        "Allow upper-case characters entries into password", 9, 70);
    chkUseDigits =
        MakeCheck<QCheckBox>(gbxSimpleParam, "Digits (0123)", "Allow digits entries into password", 9, 90);
    chkUseSpecial = MakeCheck<QCheckBox>(gbxSimpleParam, "Special characters ($#!@)",
                                         "Allow special characters entries into password", 9, 110);
    chkExcludeSymbolsSimple =
        MakeCheck<QCheckBox>(gbxSimpleParam, "Exclude specified characters",
                             "Exclude specified characters entries into password", 9, 134);
    edtExcludeSymbolsSimple = MakeEdit(gbxSimpleParam, "Characters excluded", 9, 156, 232);
    btnSimpleDefaultExclusive =
        MakeFlatButton(gbxSimpleParam, LoadIcon("reset-default"), "Reset to default value", 245, 155);
}

void TfrmMain::CreatePatternPage() {
    pnlPatternDescr = MakeHeader(pnlPattern, "Generation by pattern");
    gbxPatternParam = MakeGroup(pnlPattern, "Parameters", ParamTop, ParamHeight);
    lblPatternProfile = MakeLabel(gbxPatternParam, "Profile:", 9, 20);
    cbxPatternProfile = new QComboBox(gbxPatternParam);
    cbxPatternProfile->setEditable(true);
    cbxPatternProfile->setInsertPolicy(QComboBox::NoInsert);
    cbxPatternProfile->setCompleter(nullptr);
    cbxPatternProfile->setGeometry(9, 36, 211, 21);
    cbxPatternProfile->setStatusTip(QStringLiteral("Pattern based password generation profile"));
    btnSaveProfile = MakeFlatButton(gbxPatternParam, LoadIcon("profile-save"),
                                    "Save current settings as profile", 223, 35);
    btnDeleteProfile =
        MakeFlatButton(gbxPatternParam, LoadIcon("profile-delete"), "Delete selected profile", 246, 35);
    lblPattern = MakeLabel(gbxPatternParam, "Pattern:", 9, 62);
    edtPattern = MakeEdit(gbxPatternParam, "Pattern for pattern based password generation", 9, 78, 232);
    btnPatternHelp = MakeFlatButton(gbxPatternParam, LoadIcon("pattern-help"),
                                    "Show help about pattern based password generation", 245, 77);
    chkShuffle = MakeCheck<QCheckBox>(gbxPatternParam, "Shuffle password characters",
                                      "Randomly shuffle password characters", 9, 106);
    chkExcludeSymbolsPattern =
        MakeCheck<QCheckBox>(gbxPatternParam, "Exclude specified characters",
                             "Exclude specified characters entries into password", 9, 128);
    edtExcludeSymbolsPattern = MakeEdit(gbxPatternParam, "Characters excluded", 9, 152, 232);
    btnPatternDefaultExclusive =
        MakeFlatButton(gbxPatternParam, LoadIcon("reset-default"), "Reset to default value", 245, 151);
}

void TfrmMain::CreatePronounceablePage() {
    pnlPronounceableDescr = MakeHeader(pnlPronounceable, "Pronounceable password");
    gbxPronounParam = MakeGroup(pnlPronounceable, "Parameters", ParamTop, ParamHeight);
    lblPronounPasswordLength = MakeLabel(gbxPronounParam, "Password length:", 9, 24);
    cbxPronounPasswordLength = MakeLengthBox(gbxPronounParam, 20);
    PlaceLengthBox(lblPronounPasswordLength, cbxPronounPasswordLength);
    radLowerCase = MakeCheck<QRadioButton>(gbxPronounParam, "Lower-case (abcd)",
                                           "Allow lower-case characters entries into password", 9, 50);
    radUpperCase = MakeCheck<QRadioButton>(gbxPronounParam, "UPPER-case (ABCD)",
                                           "Allow upper-case characters entries into password", 9, 70);
    radMixedCase = MakeCheck<QRadioButton>(gbxPronounParam, "MiXeD-case (AbCd)",
                                           "Allow mixed-case characters entries into password", 9, 90);
    chkUseSubstitution = MakeCheck<QCheckBox>(gbxPronounParam, "Enable the character substitution",
                                              "Show password with character substitution", 9, 114);
    // A panel of its own, so that these two form a group apart from the case buttons.
    pnlSubstitutionMethod = new QWidget(gbxPronounParam);
    pnlSubstitutionMethod->setGeometry(25, 134, 243, 44);
    radSubstitutionSingle =
        MakeCheck<QRadioButton>(pnlSubstitutionMethod, "Single-character substitution (A = @)",
                                "One source character is replaced with another", 0, 2, 243);
    radSubstitutionMulti =
        MakeCheck<QRadioButton>(pnlSubstitutionMethod, "Multi-character substitution (A = /-\\)",
                                "One source character is replaced with several others", 0, 24, 243);
}

void TfrmMain::CreatePassphrasePage() {
    pnlPassphraseDescr = MakeHeader(pnlPassphrase, "Passphrase of random words");
    gbxPassphraseParam = MakeGroup(pnlPassphrase, "Parameters", ParamTop, ParamHeight);
    lblPassphraseWords = MakeLabel(gbxPassphraseParam, "Words:", 9, 24);
    cbxPassphraseWords = MakeLengthBox(gbxPassphraseParam, 20);
    cbxPassphraseWords->clear();
    for (int words = MinPassphraseWords; words <= MaxPassphraseWords; ++words)
        cbxPassphraseWords->addItem(QString::number(words));
    cbxPassphraseWords->lineEdit()->setMaxLength(2);
    cbxPassphraseWords->setStatusTip(QStringLiteral("Number of words in the passphrase"));
    PlaceLengthBox(lblPassphraseWords, cbxPassphraseWords);
    lblPassphraseSeparator = MakeLabel(gbxPassphraseParam, "Separator:", 9, 52);
    // Wide enough for the grey word that says "no separator"; a space shows only as the cursor's offset.
    edtPassphraseSeparator =
        MakeEdit(gbxPassphraseParam, "Character between the words, empty for none", 0, 48, 56);
    edtPassphraseSeparator->setPlaceholderText(QStringLiteral("none"));
    edtPassphraseSeparator->setFont(CourierFont(13, true));
    PlaceLengthBox(lblPassphraseSeparator, edtPassphraseSeparator);
    radPassphraseLower = MakeCheck<QRadioButton>(gbxPassphraseParam, "Lower-case (word)",
                                                 "Words in lower-case letters", 9, 78);
    radPassphraseTitle = MakeCheck<QRadioButton>(gbxPassphraseParam, "Title-case (Word)",
                                                 "Every word begins with a capital letter", 9, 98);
    radPassphraseUpper = MakeCheck<QRadioButton>(gbxPassphraseParam, "UPPER-case (WORD)",
                                                 "Words in upper-case letters", 9, 118);
    chkPassphraseDigit = MakeCheck<QCheckBox>(
        gbxPassphraseParam, "Add one digit at a random place",
        "Insert one random digit at a random place, for sites that demand a digit", 9, 144);
}

void TfrmMain::CreatePasswordBox() {
    gbxPassword = MakeGroup(pnlSimple, "Password", PasswordTop, PagesHeight - PasswordTop - 3);
    edtPassword = MakeEdit(gbxPassword, "Resulting password", 9, 20, 256);
    edtPassword->setReadOnly(true);
    edtPassword->setFont(CourierFont(13, true));
    btnGenerate = MakeButton(gbxPassword, IconsList[IconGenerate], "Generate", "Generate password",
                             QRect(9, 50, 136, 27));
    btnCopyPasswordToClipboard =
        MakeButton(gbxPassword, LoadIcon("copy"), "", "Copy password into clipboard", QRect(237, 50, 28, 27));
}

void TfrmMain::CreateListPage() {
    pnlListDescr = MakeHeader(pnlList, "Password list generation");
    gbxListParam = MakeGroup(pnlList, "Parameters", ParamTop, 70);
    lblPswListProfile = MakeLabel(gbxListParam, "Profile:", 9, 24);
    cbxPswListProfile = new QComboBox(gbxListParam);
    cbxPswListProfile->setGeometry(100, 20, 152, 21);
    cbxPswListProfile->setStatusTip(QStringLiteral("Select profile to generate passwords"));
    lblPswListCount = MakeLabel(gbxListParam, "Count:", 9, 48);
    edtPswListCount = MakeEdit(gbxListParam, "Define passwords count to generate", 100, 44, 96);
    edtPswListCount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtPswListCount));
    const int passwordsTop = ParamTop + 70 + 3;
    gbxPasswords = MakeGroup(pnlList, "Passwords", passwordsTop, PagesHeight - passwordsTop - 3);
    // Read-only, both scroll bars, no wrapping: the view's own behaviour.
    memPasswordsList = new TLinesView(gbxPasswords);
    memPasswordsList->setGeometry(9, 18, 256, 144);
    memPasswordsList->setFont(CourierFont(13));
    memPasswordsList->setStatusTip(QStringLiteral("Resulting passwords list"));
    btnGenerateList = MakeButton(gbxPasswords, IconsList[IconGenerate], "Generate", "Generate passwords list",
                                 QRect(9, 170, 136, 27));
    btnSavePasswordsList =
        MakeButton(gbxPasswords, LoadIcon("save-list"), "", "Save passwords list", QRect(205, 170, 28, 27));
    btnCopyPasswordsList = MakeButton(gbxPasswords, LoadIcon("copy"), "",
                                      "Copy passwords list into clipboard", QRect(237, 170, 28, 27));
}

void TfrmMain::CreateSettingsPage() {
    pnlSettingsDescr = MakeHeader(pnlSettings, "Program settings");
    gbxView = MakeGroup(pnlSettings, "View", ParamTop, 96);
    lblLanguage = MakeLabel(gbxView, "Language:", 9, 20);
    cbxLanguages = new QComboBox(gbxView);
    cbxLanguages->setGeometry(9, 36, 232, 21);
    cbxLanguages->setStatusTip(QStringLiteral("Program interface language"));
    btnAboutTranslator =
        MakeFlatButton(gbxView, LoadIcon("about-translator"), "Show info about translator", 245, 35);
    chkStayOnTop = MakeCheck<QCheckBox>(gbxView, "Stay on top", "Set this window to stay on top ", 9, 68);
    gbxSecurity = MakeGroup(pnlSettings, "Security", ParamTop + 96 + 3, 96);
    chkClearClipboardOnExit = MakeCheck<QCheckBox>(gbxSecurity, "Clear clipboard on exit",
                                                   "Clear clipboard on application exit", 9, 22);
    chkClearClipboardAfterCopy = MakeCheck<QCheckBox>(
        gbxSecurity, "Clear the clipboard after a copy",
        "Clear the clipboard a while after a copy if it still holds the copied text", 9, 44);
    lblClearClipboardDelay = MakeLabel(gbxSecurity, "Seconds after a copy:", 25, 70);
    edtClearClipboardDelay =
        MakeEdit(gbxSecurity, "Seconds from a copy to the clearing of the clipboard", 0, 66, 50);
    edtClearClipboardDelay->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), edtClearClipboardDelay));
    edtClearClipboardDelay->setMaxLength(4);
    PlaceLengthBox(lblClearClipboardDelay, edtClearClipboardDelay);
}

void TfrmMain::CreateAboutPage() {
    imgAboutProgramm = new QLabel(pnlAbout);
    imgAboutProgramm->setGeometry(3, 3, InnerWidth, 62);
    imgAboutProgramm->setAlignment(Qt::AlignCenter);  // its picture comes with the page's first showing
    lblAppVersion = new QLabel(pnlAbout);
    lblAppVersion->setGeometry(68, 46, 200, 14);
    lblAppVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblAppVersion->setFont(TahomaFont(11, true));
    QPalette onBanner = lblAppVersion->palette();
    onBanner.setColor(QPalette::WindowText, Qt::white);
    lblAppVersion->setPalette(onBanner);

    // The credits: copyright, then the web site and the e-mail address each on a row of its own (shown
    // whole, they do not fit side by side), the icons' credit and their site.
    gbxProgrammAuthorInfo = MakeGroup(pnlAbout, "", 68, 108);
    auto linkLabel = [](QWidget* parent, int x, int y, int width) {
        auto* label = new QLabel(parent);
        label->setGeometry(x, y, width, 16);
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        label->setFocusPolicy(Qt::StrongFocus);
        label->setProperty("autoSize", true);
        return label;
    };
    auto picture = [](QWidget* parent, const char* icon, int x, int y) {
        auto* image = new QLabel(parent);
        image->setGeometry(x, y, 16, 16);
        image->setPixmap(LoadIcon(icon).pixmap(16, 16));
        return image;
    };
    lblCopyright = new QLabel(gbxProgrammAuthorInfo);
    lblCopyright->setGeometry(7, 8, 260, 16);
    lblCopyright->setAlignment(Qt::AlignCenter);
    imgAuthorUrl = picture(gbxProgrammAuthorInfo, "link-web", 5, 27);
    lblAuthorUrl = linkLabel(gbxProgrammAuthorInfo, 23, 27, 240);
    imgAuthorEmail = picture(gbxProgrammAuthorInfo, "link-mail", 5, 46);
    lblAuthorEmail = linkLabel(gbxProgrammAuthorInfo, 23, 46, 240);
    lblIconsAuthor = new QLabel(gbxProgrammAuthorInfo);
    lblIconsAuthor->setGeometry(7, 67, 260, 16);
    lblIconsAuthor->setAlignment(Qt::AlignCenter);
    imgIconsAuthorUrl = picture(gbxProgrammAuthorInfo, "link-web", 62, 86);
    lblIconsAuthorUrl = linkLabel(gbxProgrammAuthorInfo, 81, 86, 180);

    gbxLicenseInfo = MakeGroup(pnlAbout, "", 179, 88);
    lblLicenseInfo = new QLabel(gbxLicenseInfo);
    lblLicenseInfo->setGeometry(8, 8, 258, 74);
    lblLicenseInfo->setWordWrap(true);
    lblLicenseInfo->setAlignment(Qt::AlignCenter);

    btnDonate = MakeButton(pnlAbout, LoadIcon("donate"), "Like this program? Please, donate!",
                           "Make a donation and support development", QRect(3, 270, InnerWidth, 39));
}

void TfrmMain::ColorHeaders() {
    for (QLabel* header : {pnlSimpleDescr, pnlPatternDescr, pnlPronounceableDescr, pnlPassphraseDescr,
                           pnlListDescr, pnlSettingsDescr}) {
        QPalette palette = header->palette();
        palette.setColor(QPalette::Window, QColor(127, 127, 127));
        palette.setColor(QPalette::WindowText, QColor(240, 240, 240));
        header->setPalette(palette);
    }
}

void TfrmMain::PlaceLengthBox(QLabel* label, QWidget* box) {
    label->adjustSize();
    box->move(label->x() + label->width() + 6, box->y());
}

}  // namespace kw
