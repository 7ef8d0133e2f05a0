/*
 * Shows text in a tool-tip window at a screen position, sized by ShowAt and drawn by paintEvent
 * with the same font and the same wrap-anywhere flag, so the lines painted are the lines measured.
 */
#include "ui/MyHintWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace kw {

TMyHintWindow::TMyHintWindow(const QFont& font, QWidget* parent) : QLabel(parent, Qt::ToolTip) {
    setFont(font);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setMargin(2);
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void TMyHintWindow::ShowAt(const QPoint& globalPos, const QString& text) {
    setText(text);
    QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect usable = screen->availableGeometry();
    const int border = 2 * (frameWidth() + margin());
    // With a frame of 1 and a margin of 2, border is 6, so a screen 1920 pixels wide leaves 1920 -
    // 6 - 8 = 1906 for the text.
    const int room = std::max(1, usable.width() - border - 2 * EdgeGap);
    const QRect needed =
        fontMetrics().boundingRect(QRect(0, 0, room, usable.height()), Qt::TextWrapAnywhere, text);
    resize(needed.width() + border, std::min(needed.height() + border, usable.height()));
    move(globalPos);
    show();
    // Where it runs past an edge it is moved in, its frame (if the system gives it one) included.
    const QRect frame = frameGeometry();
    // A right edge at 1950 where 1919 is the last usable pixel gives dx = -31. If the frame is
    // wider than the screen, the left edge wins, so the start of the text stays visible.
    const int dx = std::max(usable.left() - frame.left(), std::min(0, usable.right() - frame.right()));
    const int dy = std::max(usable.top() - frame.top(), std::min(0, usable.bottom() - frame.bottom()));
    if (dx != 0 || dy != 0) move(pos() + QPoint(dx, dy));
    raise();
}

void TMyHintWindow::paintEvent(QPaintEvent* event) {
    // The frame only: the label would draw the text again, wrapped at words.
    QFrame::paintEvent(event);  // NOLINT(bugprone-parent-virtual-call)
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const int inset = margin();
    painter.drawText(contentsRect().adjusted(inset, inset, -inset, -inset), Qt::TextWrapAnywhere, text());
}

}  // namespace kw
