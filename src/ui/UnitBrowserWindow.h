#pragma once

#include <QPixmap>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

namespace kw {

// Shows the program's own help pages with Qt's rich-text engine. Relative names in a page resolve
// against its address to further resources of the executable. Where the engine lacks the style sheet's
// look, the view supplies it: the page background picture is drawn fixed at the bottom right corner of
// the view (the engine would tile and scroll it), headings get their border and shade as frames, and
// tables take the full width.
class HelpView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpView(QWidget* parent);

    // Loads `address`; true when the page itself was found.
    bool Load(const QUrl& address);

    QVariant loadResource(int type, const QUrl& name) override;

    // The picture drawn fixed in the bottom right corner (null when the page has none).
    const QPixmap& FixedBackground() const { return fixedBackground_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The look the style sheet asks for and the engine lacks, put on the loaded page by these passes in
    // this order.
    void ApplyPageStyle();
    void DrawBodyPictureFixed();
    void FrameHeadings();
    void KeepPixelFontSizes();
    void JustifyText();
    void StretchTables();

    QPixmap fixedBackground_;
    bool pageFound_ = false;
};

// The help window: one at most, created on the first request, reused while open, destroyed when closed.
class TfrmBrowser : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultWidth = 615;
    static constexpr int DefaultHeight = 460;

    // The window while it exists, else null.
    static TfrmBrowser* Instance();

    // Opens `address` with the caption text `captionId` (700), creating the window as a tool window of
    // `owner` when there is none; shows it, or brings it to the front where it is.
    static TfrmBrowser* Open(QWidget* owner, const QUrl& address, int captionId);

    // Replaces caption and page without moving the window or taking the focus from another one.
    void Navigate(const QUrl& address, int captionId);

    ~TfrmBrowser() override;

    HelpView* WB = nullptr;

signals:
    // After each page has been put into the view (and was given the focus); false when the page was not
    // found.
    void DocumentComplete(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    explicit TfrmBrowser(QWidget* owner);
    void ApplyPlacement();
    void SavePlacement();

    bool placed_ = false;
};

}  // namespace kw
