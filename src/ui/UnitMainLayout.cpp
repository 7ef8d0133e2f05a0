// The window's frame: the page list, the pages in their places, the shared password box, the status bar.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextDocument>

#include "ui/AboutPage.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/ListPage.h"
#include "ui/PageLayout.h"
#include "ui/PageList.h"
#include "ui/PassphrasePage.h"
#include "ui/PatternPage.h"
#include "ui/PronounceablePage.h"
#include "ui/QtResources.h"
#include "ui/SettingsPage.h"
#include "ui/SimplePage.h"
#include "ui/SitePage.h"
#include "ui/UnitMain.h"

namespace kw {

namespace {

// Gives each page the same rectangle, so the pages lie on top of one another and at most one
// should be visible at a time. The explicit hide() matters: a child hidden this way stays hidden
// when the window is shown. The concrete type is returned, so creating, placing and assigning fit
// in one expression.
template <class PageClass>
PageClass* PlacePage(PageClass* page) {
    page->setGeometry(Layout::PagesLeft, 0, Layout::PageWidth, TfrmMain::PagesHeight);
    page->hide();
    return page;
}

}  // namespace

// The drop-down lists of the combo boxes are windows of their own, which do not inherit the window's font.
void TfrmMain::UseDesignedFont() {
    // The search is recursive but finds only combo boxes that exist at the time of the call, so
    // the pages have to be created first.
    for (QComboBox* box : findChildren<QComboBox*>()) {
        box->view()->window()->setFont(box->font());
        ShapeDropDown(box);
    }
}

// Has to run before CreatePages, which takes its parent from centralWidget() and its button
// pictures from IconsList.
void TfrmMain::CreateFrame() {
    setWindowTitle(QStringLiteral("Keywright"));
    setFont(TahomaFont(11));
    // CustomizeWindowHint turns off the default title bar buttons, so only those named here appear
    // and there is no maximize button, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The program has given the application this icon already: shared, its pictures are decoded once
    // and sent to the display once.
    const QIcon appIcon = QGuiApplication::windowIcon();
    setWindowIcon(appIcon.isNull() ? ApplicationIcon() : appIcon);

    // The order is an index: the page icons come first, in row order, because the list takes the
    // first PageCount entries. "stop" and "generate" follow at 8 and 9, where IconStop and
    // IconGenerate must point.
    for (const char* name : {"page-simple", "page-pattern", "page-pronounceable", "page-passphrase",
                             "page-site", "page-list", "page-settings", "page-about", "stop", "generate"})
        IconsList.push_back(LoadIcon(name));

    auto* client = new QWidget(this);
    client->setFixedSize(ClientWidth, PagesHeight);
    setCentralWidget(client);

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setFixedHeight(StatusHeight);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(StatusBar);
    setFixedSize(ClientWidth, ClientHeight);

    lvPages = new TPageList(client);
    lvPages->setObjectName(QStringLiteral("lvPages"));
    lvPages->setGeometry(Layout::ListLeft, 3, Layout::ListWidth, PagesHeight - 6);
    lvPages->setFont(TahomaFont(11));
    lvPages->SetIcons(std::vector<QIcon>(IconsList.begin(), IconsList.begin() + PageCount));
    // The rows must exist before ApplyLanguage runs, since WindowBindings addresses them by row
    // number and replaces these English captions.
    for (const char* caption :
         {"Simple", "Pattern", "Pronounceable", "Passphrase", "Site", "List", "Settings", "About"})
        lvPages->addItem(QString::fromLatin1(caption));
    lvPages->setAccessibleName(QStringLiteral("Pages"));
}

// In the order of the page list; the password box after the password pages, so that Tab reaches it after
// their controls.
void TfrmMain::CreatePages() {
    QWidget* client = centralWidget();
    PageServices& services = *this;
    pnlSimple = PlacePage(new SimplePage(services, client));
    pnlPattern = PlacePage(new PatternPage(services, client));
    pnlPronounceable = PlacePage(new PronounceablePage(services, client));
    pnlPassphrase = PlacePage(new PassphrasePage(services, client));
    pnlSite = PlacePage(new SitePage(services, client));
    // The box is created inside pnlSimple, so that page must already exist.
    CreatePasswordBox();
    pnlList = PlacePage(new ListPage(services, client, IconsList[IconGenerate], IconsList[IconStop]));
    pnlSettings = PlacePage(new SettingsPage(services, client));
    pnlAbout = PlacePage(new AboutPage(services, client));
    // The position in pages_ is the row in the page list. Captions, icons and the names below
    // follow the same order, so a new or moved page has to change in all of them.
    pages_ = {pnlSimple, pnlPattern, pnlPronounceable, pnlPassphrase,
              pnlSite,   pnlList,    pnlSettings,      pnlAbout};
    const char* names[PageCount] = {"pnlSimple", "pnlPattern", "pnlPronounceable", "pnlPassphrase",
                                    "pnlSite",   "pnlList",    "pnlSettings",      "pnlAbout"};
    for (int page = 0; page < PageCount; ++page)
        pages_[static_cast<std::size_t>(page)]->setObjectName(QLatin1String(names[page]));
    // Changed options matter to the figure while the List page is shown, where it is computed from
    // the chosen method's page. On a password page the refresh finds the figure stored with the
    // password.
    for (int page = 0; page <= LastPasswordPage; ++page)
        connect(MethodPage(page), &PasswordPage::OptionsChanged, this,
                [this] { Guard([this] { UpdateEntropy(); }); });
    connect(pnlList, &ListPage::MethodChanged, this, [this] { Guard([this] { UpdateEntropy(); }); });
}

// Builds two result boxes over the same place, a single line for passwords and a wrapping one for
// passphrases. The second starts hidden, and only one of them should be visible at a time.
void TfrmMain::CreatePasswordBox() {
    gbxPassword =
        MakeGroup(pnlSimple, "Password", Layout::PasswordTop, PagesHeight - Layout::PasswordTop - 3);
    edtPassword = MakeEdit(gbxPassword, "Resulting password", 9, 20, 256);
    edtPassword->setReadOnly(true);
    edtPassword->setFont(CourierFont(13, true));
    // Six words of up to nine letters with their separators fill at most two lines of this font.
    edtPassphrase = new QPlainTextEdit(gbxPassword);
    edtPassphrase->setGeometry(9, 17, 256, 34);
    edtPassphrase->setReadOnly(true);
    edtPassphrase->setFont(CourierFont(PhraseFontSize, true));
    edtPassphrase->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A piece too long for one line is broken inside; with both scroll bars off its end would
    // otherwise be out of sight.
    edtPassphrase->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edtPassphrase->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtPassphrase->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // its width would cost a word
    edtPassphrase->setTabChangesFocus(true);
    edtPassphrase->document()->setDocumentMargin(2);
    edtPassphrase->setStatusTip(edtPassword->statusTip());
    edtPassphrase->hide();
    btnGenerate = MakeButton(gbxPassword, IconsList[IconGenerate], "Generate", "Generate password",
                             QRect(9, ButtonsTop, 136, 27));
    // The right edge, 237 + 28 = 265, lines up with that of the boxes above, 9 + 256.
    btnCopyPasswordToClipboard = MakeButton(gbxPassword, LoadIcon("copy"), "", "Copy password into clipboard",
                                            QRect(237, ButtonsTop, 28, 27));
    KW_NAME(gbxPassword);
    KW_NAME(edtPassword);
    KW_NAME(edtPassphrase);
    KW_NAME(btnGenerate);
    KW_NAME(btnCopyPasswordToClipboard);
}

}  // namespace kw
