/*
 * Creates and adjusts the widgets that pages are laid out with: headers, groups, labels, edits,
 * buttons and drop-down lists. The Make functions give each widget a parent, which owns it, and
 * its first geometry. PlaceLengthBox, SetLabel and WrapCheckText measure a caption as it stands,
 * so a changed caption or font needs them again. ShapeDropDown attaches a row delegate and an
 * event filter that belong to the box and live as long as it does.
 */
#include "ui/PageLayout.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QToolButton>

#include "support/Limits.h"
#include "support/StringHelpers.h"
#include "ui/Fonts.h"
#include "ui/QtResources.h"
#include "ui/QtText.h"
#include "ui/WindowStyle.h"

namespace kw {

namespace {

// An editable box's list draws its rows as tight as the text; the menu-like list of a pick-only box
// leaves room around it. Both get the same.
class DropDownRows final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(DropDownRowHeight(option.font));
        return size;
    }
};

// Marks the row of the shown value once the list is up: an editable box's current row is whatever was
// picked last, not what has been typed since.
class OpenOnValue final : public QObject {
public:
    // The box is the parent as well as the target, so box_ stays valid for the filter's whole
    // life.
    explicit OpenOnValue(QComboBox* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            const int row =
                box_->findText(box_->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
            // A typed value that matches no row gives -1, and the list keeps the current row it
            // has.
            if (row >= 0) {
                const QModelIndex index =
                    box_->model()->index(row, box_->modelColumn(), box_->rootModelIndex());
                box_->view()->setCurrentIndex(index);
                box_->view()->scrollTo(index, QAbstractItemView::PositionAtCenter);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* box_;
};

}  // namespace

int DropDownRowHeight(const QFont& font) {
    return QFontMetrics(font).height() + 6;
}

void ShapeDropDown(QComboBox* box) {
    box->setItemDelegate(new DropDownRows(box));
    // The filter sits on the pop-up window that holds the view, since that window is what opens
    // and closes with the list.
    box->view()->window()->installEventFilter(new OpenOnValue(box));
}

QIcon LoadIcon(const char* name) {
    return PictureIcon(QStringLiteral(":/icons/") + QLatin1String(name), QSize(16, 16));
}

QLabel* MakeHeader(QWidget* page, const char* text) {
    auto* header = new QLabel(QString::fromUtf8(text), page);
    header->setGeometry(3, 3, Layout::InnerWidth, 22);
    header->setFont(TahomaFont(13, true));
    header->setAlignment(Qt::AlignCenter);
    header->setAutoFillBackground(true);
    return header;
}

QGroupBox* MakeGroup(QWidget* parent, const char* title, int top, int height) {
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    box->setGeometry(3, top, Layout::InnerWidth, height);
    return box;
}

QLabel* MakeLabel(QWidget* parent, const char* text, int x, int y) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->move(x, y);
    label->adjustSize();
    // SetLabel looks for this property; a label without it keeps its geometry when the caption
    // changes.
    label->setProperty("autoSize", true);
    return label;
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
    // Without a completer a typed 1 is not filled up to 12 or another row, and NoInsert keeps
    // typed lengths out of the list.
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

void PlaceLengthBox(QLabel* label, QWidget* box) {
    label->adjustSize();
    // A label at x = 9 that is 60 wide puts the box at 9 + 60 + 6 = 75; its y is kept.
    box->move(label->x() + label->width() + 6, box->y());
}

void ColorHeader(QLabel* header) {
    // The Window colour shows because MakeHeader turns on autoFillBackground.
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(127, 127, 127));
    palette.setColor(QPalette::WindowText, QColor(240, 240, 240));
    header->setPalette(palette);
}

void SetLabel(QLabel* label, const QString& text) {
    label->setText(text);
    if (label->property("autoSize").toBool()) label->adjustSize();
}

namespace {

// A label's caption as a name: without its colon (ASCII, full-width, or French-spaced).
QString NameFromLabel(const QLabel* label) {
    QString text = label->text();
    // "Liste :" loses the colon and then the blank before it; a caption made of nothing else ends
    // up empty.
    while (!text.isEmpty() &&
           (text.back() == QLatin1Char(':') || text.back() == QChar(0xFF1A) || text.back().isSpace()))
        text.chop(1);
    return text;
}

}  // namespace

void NameByLabel(QLabel* label, QWidget* control) {
    // The name is copied from the caption as it is now, so a new caption needs a new call.
    label->setBuddy(control);
    control->setAccessibleName(NameFromLabel(label));
}

long long ParseNumber(const QString& text) {
    return ParseDecimalInt(FromQ(text)).value_or(-1);
}

// The caption is measured character by character as each line grows. Breaks left by an earlier
// call are turned into blanks first, so the same box can be wrapped again for another width or
// font.
void WrapCheckText(QAbstractButton* box, int width) {
    QString text = box->text();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // What the indicator and its gap take from the width.
    QStyleOptionButton option;
    option.initFrom(box);
    const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box) +
                          box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box);
    const QFontMetrics metrics(box->font());
    const int room = std::max(1, width - indicator - 2);
    QStringList lines;
    QString line;
    qsizetype lastBreak = -1;  // in `line`: where it may end
    for (const QChar c : text) {
        line += c;
        if (c == QLatin1Char(' ')) {
            // A blank is noted but not measured, so a blank at the end of a line cannot push the
            // word before it down.
            lastBreak = line.size() - 1;
            continue;
        }
        if (metrics.horizontalAdvance(line) <= room) {
            // Ideographs and kana may break before any character.
            if (c.unicode() >= 0x2E80) lastBreak = line.size() - 1;
            continue;
        }
        // If only five letters fit, "ab cd ef" overflows at "ab cd e" with lastBreak = 5: "ab cd"
        // becomes a line, the blank is dropped and "e" starts the next. A word with no break in it
        // is cut before the character that overflowed.
        const qsizetype cut = lastBreak > 0 ? lastBreak : line.size() - 1;
        const bool atBlank = line.at(cut) == QLatin1Char(' ');
        lines << line.left(cut);
        line = line.mid(atBlank ? cut + 1 : cut);
        lastBreak = -1;
    }
    lines << line;
    box->setText(lines.join(QLatin1Char('\n')));
    // With a line spacing of 15, two lines give 2 * 15 + 4 = 34 pixels; 17 is the height MakeCheck
    // starts with.
    box->resize(width, std::max(17, metrics.lineSpacing() * static_cast<int>(lines.size()) + 4));
}

}  // namespace kw
