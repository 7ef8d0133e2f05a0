#include "ui/UnitBrowserWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "settings/Settings.h"
#include "support/MessageText.h"
#include "support/WorkingSet.h"
#include "ui/Fonts.h"
#include "ui/QtText.h"
#include "ui/UnitBrowser.h"
#include "ui/UnitMain.h"

namespace kw {

namespace {

// The process-wide help-window reference: set while the window exists.
QPointer<TfrmBrowser> frmBrowser;

// The help window's stored geometry lives in the main window's settings; none while they are gone (the
// main window's destructor writes and drops them before its child windows go).
Settings* HelpSettings() {
    TfrmMain* main = MainWindow();
    return main ? main->settings() : nullptr;
}

QString PageText(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

}  // namespace

// ---- the page view

HelpView::HelpView(QWidget* parent) : QTextBrowser(parent) {
    // The pages have no links of their own; nothing may lead the view away from them.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
}

bool HelpView::Load(const QUrl& address) {
    const auto page = LookUpHelpResource(address);
    pageFound_ = page.has_value();
    fixedBackground_ = QPixmap();
    // Relative names in the page resolve against its own address.
    document()->setMetaInformation(QTextDocument::DocumentUrl, address.toString(QUrl::FullyEncoded));
    document()->setBaseUrl(address);
    if (pageFound_) {
        setHtml(PageText(page->bytes));
        ApplyPageStyle();
    } else {
        clear();
    }
    verticalScrollBar()->setValue(0);
    viewport()->update();
    return pageFound_;
}

QVariant HelpView::loadResource(int type, const QUrl& name) {
    const QUrl url = name.isRelative() ? document()->baseUrl().resolved(name) : name;
    const auto resource = LookUpHelpResource(url);
    // A missing name shows nothing in its place.
    if (!resource) return {};
    switch (type) {
        case QTextDocument::ImageResource:
            return resource->bytes;
        case QTextDocument::HtmlResource:
            return PageText(resource->bytes);
        default:
            return QString::fromUtf8(resource->bytes);
    }
}

// What the style sheet asks for and the rich-text engine does not do, done on the loaded document.
void HelpView::ApplyPageStyle() {
    DrawBodyPictureFixed();
    FrameHeadings();
    KeepPixelFontSizes();
    JustifyText();
    StretchTables();
}

// The body's picture: the engine tiles it and scrolls it with the text; it is drawn fixed in the bottom
// right corner instead (paintEvent), over the body's colour, which the viewport shows.
void HelpView::DrawBodyPictureFixed() {
    QTextFrame* root = document()->rootFrame();
    QTextFrameFormat rootFormat = root->frameFormat();
    const QBrush body = rootFormat.background();
    QColor pageColor = body.color();
    if (body.style() == Qt::TexturePattern) fixedBackground_ = body.texture();
    if (!pageColor.isValid() || body.style() == Qt::TexturePattern) pageColor = QColor(0xE6, 0xE6, 0xE6);
    rootFormat.clearBackground();
    root->setFrameFormat(rootFormat);
    QPalette colors = palette();
    colors.setColor(QPalette::Base, pageColor);
    setPalette(colors);
}

// Headings: their shade with a 1-pixel border in the text colour around the whole line, as frames (a text
// block cannot carry a border).
void HelpView::FrameHeadings() {
    QTextDocument* doc = document();
    const QColor textColor = QTextCursor(doc).charFormat().foreground().color();
    QList<QTextBlock> headings;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == 1) headings.append(block);
    for (const QTextBlock& block : headings) {
        QTextBlockFormat blockFormat = block.blockFormat();
        QTextFrameFormat frame;
        frame.setBorder(1);
        frame.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        frame.setBorderBrush(textColor.isValid() && textColor != Qt::black ? textColor
                                                                           : QColor(0x51, 0x51, 0x51));
        frame.setBackground(blockFormat.background());
        frame.setPadding(2);
        // Margins collapse with the neighbours' as in a browser: the larger one counts, once.
        const QTextBlock next = block.next();
        frame.setTopMargin(
            std::max(0.0, blockFormat.topMargin() - block.previous().blockFormat().bottomMargin()));
        frame.setBottomMargin(std::max(
            0.0, blockFormat.bottomMargin() - (next.isValid() ? next.blockFormat().topMargin() : 0.0)));
        frame.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        blockFormat.setTopMargin(0);
        blockFormat.setBottomMargin(0);
        blockFormat.setLeftMargin(2);
        blockFormat.setRightMargin(2);
        QTextCursor cursor(block);
        cursor.setBlockFormat(blockFormat);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        const QTextFrame* inserted = cursor.insertFrame(frame);
        // A frame stands between blocks of its own; the empty ones left around the heading take no room.
        for (const int position : {inserted->firstPosition() - 1, inserted->lastPosition() + 1}) {
            QTextCursor around(doc->findBlock(position));
            if (!around.block().isValid() || !around.block().text().isEmpty()) continue;
            QTextBlockFormat collapsed;
            collapsed.setLineHeight(0, QTextBlockFormat::FixedHeight);
            around.setBlockFormat(collapsed);
        }
    }
}

// A size in pixels from the style sheet is the size: the engine would still enlarge headings by their
// level's step on top of it.
void HelpView::KeepPixelFontSizes() {
    QTextDocument* doc = document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (!format.hasProperty(QTextFormat::FontPixelSize) ||
                !format.hasProperty(QTextFormat::FontSizeAdjustment))
                continue;
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            QTextCursor range(doc);
            range.setPosition(fragment.position());
            range.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            range.setCharFormat(format);
        }
    }
}

// The page's text is justified; the cells keep their own (left) alignment.
void HelpView::JustifyText() {
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        if (cursor.currentTable() || block.blockFormat().hasProperty(QTextFormat::BlockAlignment)) continue;
        QTextBlockFormat format = block.blockFormat();
        format.setAlignment(Qt::AlignJustify);
        cursor.setBlockFormat(format);
    }
}

// Tables take the full width of the page.
void HelpView::StretchTables() {
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QTextTable* table = QTextCursor(block).currentTable();
        if (!table) continue;
        QTextTableFormat format = table->format();
        if (format.width().type() != QTextLength::PercentageLength || format.width().rawValue() != 100) {
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            table->setFormat(format);
        }
    }
}

void HelpView::paintEvent(QPaintEvent* event) {
    if (!fixedBackground_.isNull()) {
        QPainter painter(viewport());
        const QSize size = fixedBackground_.deviceIndependentSize().toSize();
        const QRect area = viewport()->rect();
        painter.drawPixmap(QRect(area.bottomRight() - QPoint(size.width() - 1, size.height() - 1), size),
                           fixedBackground_);
    }
    QTextBrowser::paintEvent(event);
}

// Scrolling moves the drawn pixels and repaints only the strip that comes into view, which would carry
// slices of the fixed picture along with the text: with a picture the whole view is drawn afresh.
void HelpView::scrollContentsBy(int dx, int dy) {
    if (fixedBackground_.isNull()) {
        QTextBrowser::scrollContentsBy(dx, dy);
        return;
    }
    viewport()->update();
}

// ---- the window

TfrmBrowser* TfrmBrowser::Instance() {
    return frmBrowser.data();
}

TfrmBrowser::TfrmBrowser(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setObjectName(QStringLiteral("frmBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(TahomaFont(11));
    resize(500, 369);

    WB = new HelpView(this);
    WB->setObjectName(QStringLiteral("WB"));
    WB->setAccessibleName(QStringLiteral("Help page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WB);
    frmBrowser = this;
}

TfrmBrowser::~TfrmBrowser() {
    if (frmBrowser == this) frmBrowser = nullptr;
    delete WB;
    WB = nullptr;
    TrimWorkingSet();
}

TfrmBrowser* TfrmBrowser::Open(QWidget* owner, const QUrl& address, int captionId) {
    TfrmBrowser* window = frmBrowser ? frmBrowser.data() : new TfrmBrowser(owner);
    window->Navigate(address, captionId);
    if (window->isVisible()) {
        if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
    } else {
        // Placed before the native window exists, so the stored position is taken as the frame's.
        window->ApplyPlacement();
        window->show();
    }
    window->activateWindow();
    return window;
}

void TfrmBrowser::Navigate(const QUrl& address, int captionId) {
    setWindowTitle(ToQ(Text(captionId)));
    const bool ok = WB->Load(address);
    // Keys and the wheel go to the page at once, without a first click into it.
    WB->setFocus(Qt::OtherFocusReason);
    QPointer<TfrmBrowser> self = this;
    QTimer::singleShot(0, this, [self, ok] {
        if (self) emit self->DocumentComplete(ok);
    });
}

void TfrmBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!placed_) ApplyPlacement();
}

void TfrmBrowser::ApplyPlacement() {
    placed_ = true;
    Settings* settings = HelpSettings();
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    const ScreenRect virtualScreen{screen.x(), screen.y(), screen.width(), screen.height()};
    const auto apply = [this](const HelpWindowPlacement& p) {
        resize(p.width, p.height);
        // The stored position is the frame's. Before the native window exists Qt takes it as such; once
        // it exists, the frame position is set as well so that the two stay in step.
        move(p.left, p.top);
        if (QWindow* window = windowHandle()) window->setFramePosition(QPoint(p.left, p.top));
        // A tool window has no task-bar button to bring it back from the minimized state, and it is being
        // shown because the user asked for it: a stored "minimized" opens it normally.
        setWindowState(p.state == HelpWindowMaximized ? Qt::WindowMaximized : Qt::WindowNoState);
    };
    if (settings) {
        settings->ApplyHelpWindowPlacement(virtualScreen, apply);
    } else {
        apply({virtualScreen.left + (virtualScreen.width - DefaultWidth) / 2,
               virtualScreen.top + (virtualScreen.height - DefaultHeight) / 2, DefaultWidth, DefaultHeight,
               HelpWindowNormal});
    }
}

void TfrmBrowser::SavePlacement() {
    Settings* settings = HelpSettings();
    if (!settings || !placed_ || !isVisible()) return;
    const Qt::WindowStates state = windowState();
    const int stored = state & Qt::WindowMinimized   ? HelpWindowMinimized
                       : state & Qt::WindowMaximized ? HelpWindowMaximized
                                                     : HelpWindowNormal;
    // Left and Top are the frame's, title bar included, as the main window's.
    const QPoint frame = frameGeometry().topLeft();
    settings->SaveHelpWindowPlacement({frame.x(), frame.y(), width(), height(), stored});
}

void TfrmBrowser::closeEvent(QCloseEvent* event) {
    // The window manager may have framed the window after the last move was reported.
    SavePlacement();
    QWidget::closeEvent(event);
}

// Escape closes the help window, as it does a dialog.
void TfrmBrowser::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmBrowser::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    SavePlacement();
}

void TfrmBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SavePlacement();
}

void TfrmBrowser::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) SavePlacement();
}

}  // namespace kw
