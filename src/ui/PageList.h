#pragma once

#include <QListWidget>
#include <QStyledItemDelegate>
#include <vector>

#include <QIcon>

namespace kw {

// The page list: one column of 28-pixel rows, each drawn by the program (icon and caption, the selected
// row filled and outlined). Clicking below the rows keeps the current page.
class TPageList : public QListWidget {
    Q_OBJECT
public:
    static constexpr int RowHeight = 28;
    explicit TPageList(QWidget* parent);

    void SetIcons(std::vector<QIcon> icons) { icons_ = std::move(icons); }
    const QIcon& IconAt(int index) const { return icons_.at(static_cast<size_t>(index)); }

signals:
    // A row became selected, by mouse, keyboard or program.
    void PageSelected(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<QIcon> icons_;
};

class TPageRowDelegate : public QStyledItemDelegate {
public:
    explicit TPageRowDelegate(TPageList* list) : QStyledItemDelegate(list), list_(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TPageList* list_;
};

}  // namespace kw
