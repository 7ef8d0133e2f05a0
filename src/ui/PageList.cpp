#include "ui/PageList.h"

#include <QMouseEvent>
#include <QPainter>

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
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(r, QColor(214, 235, 255));
        painter->setPen(QColor(51, 153, 255));
        painter->drawRect(r.adjusted(0, 0, -1, -1));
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
