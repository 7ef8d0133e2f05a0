#include "ui/PageList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace kw {

TPageList::TPageList(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new TPageRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformItemSizes(true);
    setMouseTracking(false);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) emit PageSelected(row);
    });
}

void TPageList::mousePressEvent(QMouseEvent* event) {
    if (!indexAt(event->position().toPoint()).isValid()) {
        // Empty space below the rows: the focused row stays selected, so a page is always shown.
        if (QListWidgetItem* focused = currentItem()) focused->setSelected(true);
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void TPageRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QRect r = option.rect;
    painter->save();
    // Filled, not stroked: a pen's line is centred on the rectangle's edge and, at a scale factor of 2 or
    // a fractional one, reaches a device pixel below the row, which no repaint of this row clears again.
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(r, QColor(51, 153, 255));
        painter->fillRect(r.adjusted(1, 1, -1, -1), QColor(214, 235, 255));
    }
    // The keyboard's place: a dotted frame inside the row (two pixels in, so it never leaves the row).
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(option.palette.color(QPalette::WindowText), 1, Qt::DotLine));
        painter->drawRect(r.adjusted(2, 2, -3, -3));
    }
    constexpr int iconSize = 16;
    const int x = r.left() + 4;
    const int iconTop = r.top() + (r.height() - iconSize) / 2;
    list_->IconAt(index.row())
        .paint(painter, QRect(x, iconTop, iconSize, iconSize), Qt::AlignCenter,
               (option.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled);
    painter->setFont(option.font);
    painter->setPen(option.palette.color(
        (option.state & QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const QFontMetrics metrics(option.font);
    const int textTop = r.top() + (r.height() - metrics.height()) / 2;
    const int textLeft = x + iconSize + 6;
    // Drawn from the baseline without a clip box: glyphs of a fallback face (CJK) may reach beyond the
    // primary face's line height.
    const QString caption =
        metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, r.right() - textLeft);
    painter->drawText(QPoint(textLeft, textTop + metrics.ascent()), caption);
    painter->restore();
}

QSize TPageRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), TPageList::RowHeight};
}

}  // namespace kw
