#include "ui/MyHintWindow.h"

#include <QStyle>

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
    adjustSize();
    move(globalPos);
    show();
    raise();
}

}  // namespace kw
