// The About page.
#include "ui/AboutPage.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "localization/Language.h"
#include "localization/LanguageStringTable.h"
#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/StringHelpers.h"
#include "support/Utils.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/PageLayout.h"
#include "ui/QtResources.h"
#include "ui/QtText.h"
#include "ui/UnitBrowser.h"

namespace kw {

namespace {

// A caption too wide for its button is broken at the blank nearest its middle; the button is tall enough
// for two lines.
void WrapToButton(QPushButton* button) {
    QString text = button->text();
    const int room = button->width() - button->iconSize().width() - 16;
    if (button->fontMetrics().horizontalAdvance(text) <= room) return;
    const qsizetype middle = text.size() / 2;
    qsizetype best = -1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char(' ') && (best < 0 || qAbs(i - middle) < qAbs(best - middle))) best = i;
    if (best < 0) return;
    text[best] = QLatin1Char('\n');
    button->setText(text);
}

const QRegularExpression& AnchorPattern() {
    static const QRegularExpression pattern(QStringLiteral("^(.*<a [^>]*>)(.*)(</a>.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

// The width of the text a link label shows for an anchor, in the label's font.
int AnchorTextWidth(const QLabel* label, const QString& anchor) {
    const QRegularExpressionMatch match = AnchorPattern().match(anchor);
    return label->fontMetrics().horizontalAdvance(match.hasMatch() ? match.captured(2) : anchor);
}

// A link label shows its anchor's text, shortened with an ellipsis where it would run past `right`.
void SetLink(QLabel* label, const QString& anchor, int right) {
    const QRegularExpressionMatch match = AnchorPattern().match(anchor);
    if (!match.hasMatch()) {
        SetLabel(label, anchor);
        return;
    }
    const QString shown =
        label->fontMetrics().elidedText(match.captured(2), Qt::ElideRight, right - label->x());
    SetLabel(label, match.captured(1) + shown.toHtmlEscaped() + match.captured(3));
}

// A link label is one Tab stop with a visible focus mark, and Enter, Return or Space opens its link as a
// click does. (Qt's keyboard-accessible links make the label and the link two stops, the label's
// unmarked, and leave Enter to the window's Generate shortcut.)
class LinkLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && OpensLink(static_cast<QKeyEvent*>(event)->key()))
            event->accept();
        return QLabel::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        static const QRegularExpression href(QStringLiteral("<a [^>]*href=\"([^\"]*)\""));
        const QRegularExpressionMatch match = href.match(text());
        if (OpensLink(event->key()) && match.hasMatch()) {
            emit linkActivated(match.captured(1));
            return;
        }
        QLabel::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!hasFocus()) return;
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(QPalette::Window);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
    void focusInEvent(QFocusEvent* event) override {
        QLabel::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLabel::focusOutEvent(event);
        update();
    }

private:
    static bool OpensLink(int key) {
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    }
};

// An address, a licence name and a copyright sign with its year are not broken across lines:
// "(www.eff.org/" above "dice)", "US" alone below "CC BY 3.0", "©" above "2016".
QString KeepTogether(QString text) {
    static const QRegularExpression licence(QStringLiteral("CC BY [0-9.]+ [A-Z]{2}\\b"));
    static const QRegularExpression address(QStringLiteral("\\(www\\.[^ )]*\\)"));
    const QChar noBreakSpace(0x00A0);
    const QChar wordJoiner(0x2060);
    text.replace(QStringLiteral("\u00a9 "), QString(QChar(0x00A9)) + noBreakSpace);  // "©" with its year
    QRegularExpressionMatch match = licence.match(text);
    if (match.hasMatch())
        text.replace(match.capturedStart(), match.capturedLength(),
                     match.captured().replace(QLatin1Char(' '), noBreakSpace));
    match = address.match(text);
    if (match.hasMatch()) {
        QString joined;
        for (const QChar c : match.captured()) {
            joined += c;
            if (c == QLatin1Char('/') || c == QLatin1Char('.')) joined += wordJoiner;
        }
        text.replace(match.capturedStart(), match.capturedLength(), joined);
    }
    return text;
}

// The banner is decoded when the page is first shown, not at start-up: the page rarely is.
void ShowBanner(QLabel* image) {
    if (!image->pixmap().isNull()) return;
    const QIcon banner = PictureIcon(QStringLiteral(":/pictures/banner"), QSize(274, 62));
    image->setPixmap(banner.pixmap(QSize(274, 62), qApp->devicePixelRatio()));
}

}  // namespace

std::u16string OwnFileVersion() {
    // Reading it searches the executable; every language switch asks twice.
    static std::pair<std::u16string, std::u16string> cached;  // executable, its version
    const auto path = ExecutablePath();
    if (path.empty() || path != cached.first) {
        const VersionInfo version(path);
        cached = {path, !version.IsValid() || version.TranslationCount() == 0
                            ? std::u16string()
                            : version.GetValue(version.GetTranslation(0), u"FileVersion")};
    }
    return cached.second;
}

AboutPage::AboutPage(PageServices& services, QWidget* parent) : WindowPage(services, parent) {
    imgAboutProgramm = new QLabel(this);
    imgAboutProgramm->setGeometry(3, 3, Layout::InnerWidth, 62);
    imgAboutProgramm->setAlignment(Qt::AlignCenter);  // its picture comes with the page's first showing
    lblAppVersion = new QLabel(this);
    lblAppVersion->setGeometry(68, 46, 200, 14);
    lblAppVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblAppVersion->setFont(TahomaFont(11, true));
    QPalette onBanner = lblAppVersion->palette();
    onBanner.setColor(QPalette::WindowText, Qt::white);
    lblAppVersion->setPalette(onBanner);

    // The credits: copyright, then the web site and the e-mail address each on a row of its own (shown
    // whole, they do not fit side by side), the icons' credit and their site.
    gbxProgrammAuthorInfo = MakeGroup(this, "", 68, 108);
    auto linkLabel = [](QWidget* box, int x, int y, int width) {
        auto* label = new LinkLabel(box);
        label->setGeometry(x, y, width, 16);
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        label->setFocusPolicy(Qt::StrongFocus);
        label->setProperty("autoSize", true);
        return label;
    };
    auto picture = [](QWidget* box, const char* icon, int x, int y) {
        auto* image = new QLabel(box);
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

    gbxLicenseInfo = MakeGroup(this, "", 179, 88);
    // The word lists' credits are longer than the box: it scrolls, with the wheel or the keyboard.
    scrLicenseInfo = new QScrollArea(gbxLicenseInfo);
    scrLicenseInfo->setGeometry(4, 6, 266, 78);
    scrLicenseInfo->setFrameShape(QFrame::NoFrame);
    scrLicenseInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrLicenseInfo->setWidgetResizable(true);
    scrLicenseInfo->setFocusPolicy(Qt::StrongFocus);
    lblLicenseInfo = new QLabel;
    lblLicenseInfo->setWordWrap(true);
    lblLicenseInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblLicenseInfo->setAutoFillBackground(false);
    scrLicenseInfo->setWidget(lblLicenseInfo);
    scrLicenseInfo->viewport()->setAutoFillBackground(false);

    btnDonate = MakeButton(this, LoadIcon("donate"), "Like this program? Please, donate!",
                           "Make a donation and support development", QRect(3, 270, Layout::InnerWidth, 39));

    KW_NAME(imgAboutProgramm);
    KW_NAME(lblAppVersion);
    KW_NAME(gbxProgrammAuthorInfo);
    KW_NAME(lblCopyright);
    KW_NAME(imgAuthorUrl);
    KW_NAME(lblAuthorUrl);
    KW_NAME(imgAuthorEmail);
    KW_NAME(lblAuthorEmail);
    KW_NAME(lblIconsAuthor);
    KW_NAME(imgIconsAuthorUrl);
    KW_NAME(lblIconsAuthorUrl);
    KW_NAME(gbxLicenseInfo);
    KW_NAME(scrLicenseInfo);
    KW_NAME(lblLicenseInfo);
    KW_NAME(btnDonate);

    using B = TextBinding;
    Bind({
        {btnDonate, B::Caption, TextId::Donate},
        {btnDonate, B::StatusTip, TextId::DonateHint},
    });

    connect(lblAuthorUrl, &QLabel::linkActivated, this, Guarded(this, &AboutPage::OpenLink));
    connect(lblIconsAuthorUrl, &QLabel::linkActivated, this, Guarded(this, &AboutPage::OpenLink));
    connect(lblAuthorEmail, &QLabel::linkActivated, this, Guarded(this, &AboutPage::MailLink));
    connect(btnDonate, &QPushButton::clicked, this, Guarded(this, &AboutPage::btnDonateClick));
}

int AboutPage::NameId() const {
    return TextId::AboutPage;
}

void AboutPage::PageShown() {
    LayOut();
    ShowBanner(imgAboutProgramm);
}

// Rebuilt after every switch, when the page is next shown.
void AboutPage::TextsApplied() {
    WrapToButton(btnDonate);
    stale_ = true;
    if (!isHidden()) LayOut();
}

void AboutPage::LayOut() {
    if (!stale_) return;
    stale_ = false;
    ApplyAboutTexts();
}

// These texts give no defaults.
void AboutPage::ApplyAboutTexts() {
    lblAppVersion->setText(ToQ(Text(TextId::Version) + u" " + OwnFileVersion()));
    FitVersionLabel();
    lblCopyright->setText(
        ToQ(BuiltInString(BuiltInId::Copyright) + u" " + BuiltInString(BuiltInId::ProgramName)));
    PlaceLink(imgAuthorUrl, lblAuthorUrl, ToQ(BuiltInString(BuiltInId::HomeLink)));
    PlaceLink(imgAuthorEmail, lblAuthorEmail, ToQ(BuiltInString(BuiltInId::EmailLink)));
    PlaceLink(imgIconsAuthorUrl, lblIconsAuthorUrl, ToQ(BuiltInString(BuiltInId::IconsLink)));
    // A whole sentence in each language: the credit's name does not sit inside another language's words.
    lblIconsAuthor->setText(ToQ(Text(TextId::IconsCredit)));
    // The passphrase lists' licences ask for their credit wherever the program is shown.
    lblLicenseInfo->setText(ToQ(Text(TextId::License) + u"\n\n") +
                            KeepTogether(ToQ(Text(TextId::PassphraseWordListCredit))) +
                            QStringLiteral("\n\n") + KeepTogether(ToQ(Text(TextId::PassphraseListsCredit))));
    scrLicenseInfo->setAccessibleName(ToQ(Text(TextId::License)));
    scrLicenseInfo->setAccessibleDescription(lblLicenseInfo->text());
    // Link labels show an address; their names say where they lead.
    for (QLabel* link : {lblAuthorUrl, lblAuthorEmail, lblIconsAuthorUrl})
        link->setAccessibleName(link->text().remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
}

// A link with its picture, centred in its row of the credits box; shortened with an ellipsis only when
// it is wider than the row.
void AboutPage::PlaceLink(QLabel* picture, QLabel* label, const QString& anchor) {
    constexpr int Picture = 18;  // the 16-pixel picture and the space after it
    constexpr int Slack = 2;     // link text is drawn a pixel or two wider than measured
    const int row = gbxProgrammAuthorInfo->width();
    const int width = std::min(Picture + AnchorTextWidth(label, anchor) + Slack, row - 10);
    const int left = (row - width) / 2;
    picture->move(left, picture->y());
    label->move(left + Picture, picture->y());
    SetLink(label, anchor, row - 5);
}

// The version is drawn over the banner, right of its subtitle. A translation whose text does not fit
// there in bold (Japanese) is drawn in the regular weight, and smaller if it must, so that it keeps clear
// of the subtitle.
void AboutPage::FitVersionLabel() {
    constexpr int SubtitleRight = 160;  // the banner's subtitle ends here, in page coordinates
    constexpr int Gap = 6;
    const int room = lblAppVersion->geometry().right() + 1 - SubtitleRight - Gap;
    const QString text = lblAppVersion->text();
    QFont font = TahomaFont(11, true);
    if (QFontMetrics(font).horizontalAdvance(text) > room) font.setBold(false);
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    lblAppVersion->setFont(font);
}

void AboutPage::OpenLink(const QString& target) {
    const QUrl address(target);
    if (!OpenExternalUrl(address)) NothingOpened(address);
}

void AboutPage::MailLink(const QString& target) {
    const QUrl address(ToQ(FormatText(FromQ(target), {OwnFileVersion()})));
    if (!OpenExternalUrl(address)) NothingOpened(address);
}

// The payment page belongs in the user's web browser, which shows its address and certificate.
void AboutPage::btnDonateClick() {
    if (!OpenDonationPage()) NothingOpened(DonationPageUrl());
}

// No web browser or mail program took the address: said in the window, with the address to copy.
void AboutPage::NothingOpened(const QUrl& address) {
    const QString shown = address.scheme() == QLatin1String("mailto")
                              ? address.path()
                              : address.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    Warn(ToQ(FormatText(Text(TextId::NothingOpenedAddress), {FromQ(shown)})));
}

}  // namespace kw
