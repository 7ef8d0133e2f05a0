/*
 * Shows a growing list of text lines, read-only, and paints just the rows that need it. The text
 * lives in lines_, the vertical scroll bar holds the top line, and anchor_ and caret_ are line
 * indexes, so a selection consists of whole lines. Keyboard, mouse and assistive technology change
 * the selection through methods that end in SelectionChanged. Appends between BeginUpdate and
 * EndUpdate mark the view dirty; a timer refreshes it meanwhile, and the outermost EndUpdate does
 * so a last time. LinesViewAccessible presents the lines as one text, turning line indexes into
 * character offsets and back.
 */
#include "ui/LinesView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "ui/QtText.h"

namespace kw {

namespace {

constexpr int Margin = 2;  // left of the text, as a text box leaves it
// Limits the refreshes during a batch of updates to about ten a second, however fast lines arrive.
constexpr int RefreshMs = 100;
// Up to this many characters the accessible value is the whole text; beyond, the lines in view.
constexpr std::uint64_t WholeValueLimit = 1 << 20;

// What assistive technology sees: a read-only, multi-line text whose characters are the lines joined by
// line breaks, with the selection and the caret of the view.
class LinesViewAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LinesViewAccessible(TLinesView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    TLinesView* view() const { return static_cast<TLinesView*>(widget()); }
    const LineStore& lines() const { return view()->Lines(); }

    // Qt reaches the text interface through this cast; without it textInterface() would give null
    // and SelectionChanged would report offsets 0 and 0.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.editable = false;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            QString name = QAccessibleWidget::text(t);
            return name.isEmpty() ? view()->statusTip() : name;
        }
        if (t == QAccessible::Description) {
            const QString description = QAccessibleWidget::text(t);
            return description.isEmpty() ? view()->statusTip() : description;
        }
        if (t == QAccessible::Value) {
            if (lines().JoinedLength() <= WholeValueLimit) return view()->Text();
            const qsizetype top = view()->TopLine();
            const qsizetype shown = view()->viewport()->height() / view()->LineHeight() + 1;
            const qsizetype last = std::min<qsizetype>(view()->LineCount() - 1, top + shown - 1);
            return ToQ(lines().Join(static_cast<std::size_t>(top), static_cast<std::size_t>(last), u"\n"));
        }
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // Offsets are half-open, and the end leaves out the break after the last line. With the
        // lines "ab" and "cde", joined as 6 characters, selecting both gives 0 to 6, and selecting
        // the second gives 3 to 6.
        if (selectionIndex != 0 || !view()->HasSelection()) return;
        const auto first = static_cast<std::size_t>(view()->SelectionFirst());
        const auto last = static_cast<std::size_t>(view()->SelectionLast());
        *startOffset = Clamp(lines().JoinedStart(first));
        *endOffset = Clamp(lines().JoinedStart(last) + lines().Line(last).size());
    }
    int selectionCount() const override { return view()->HasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { view()->ClearSelection(); }
    void setSelection(int, int startOffset, int endOffset) override {
        // Widens the character range to whole lines, since the view selects nothing smaller. The
        // end is exclusive, so endOffset - 1 is the last character meant: with "ab" and "cde",
        // offsets 1 to 4 select both lines, 0 to 2 just the first. An empty range selects the line
        // of its start.
        if (lines().Empty()) return;
        const auto first = lines().LineAtJoined(static_cast<std::uint64_t>(std::max(0, startOffset)));
        const auto last =
            lines().LineAtJoined(static_cast<std::uint64_t>(std::max(startOffset, endOffset - 1)));
        view()->SelectLines(static_cast<qsizetype>(first), static_cast<qsizetype>(last));
    }
    int cursorPosition() const override {
        if (lines().Empty()) return 0;
        // The caret is a line without a column, so its position is that line's first character.
        return Clamp(lines().JoinedStart(static_cast<std::size_t>(view()->CaretLine())));
    }
    void setCursorPosition(int position) override {
        if (lines().Empty()) return;
        const auto line = lines().LineAtJoined(static_cast<std::uint64_t>(std::max(0, position)));
        // SelectLines moves the caret and scrolls to it; ClearSelection then drops the selection
        // but leaves the caret there. The other order would leave the line selected.
        view()->SelectLines(static_cast<qsizetype>(line), static_cast<qsizetype>(line));
        view()->ClearSelection();
    }
    // Joins just the lines the range touches, then cuts the range out of them. For "ab" and "cde",
    // offsets 1 to 5 touch both lines; from is 1 and the length 4, which gives "b", a line break
    // and "cd". A range that is empty after limiting gives an empty string.
    QString text(int startOffset, int endOffset) const override {
        const std::uint64_t length = lines().JoinedLength();
        const std::uint64_t start = static_cast<std::uint64_t>(std::max(0, startOffset));
        const std::uint64_t end =
            std::min<std::uint64_t>(length, static_cast<std::uint64_t>(std::max(0, endOffset)));
        if (start >= end) return {};
        const std::size_t first = lines().LineAtJoined(start);
        const std::size_t last = lines().LineAtJoined(end - 1);
        const std::u16string joined = lines().Join(first, last, u"\n");
        const std::uint64_t from = start - lines().JoinedStart(first);
        return ToQ(std::u16string_view(joined).substr(static_cast<std::size_t>(from),
                                                      static_cast<std::size_t>(end - start)));
    }
    int characterCount() const override { return Clamp(lines().JoinedLength()); }
    QRect characterRect(int offset) const override {
        if (lines().Empty()) return {};
        const std::size_t line = lines().LineAtJoined(static_cast<std::uint64_t>(std::max(0, offset)));
        const auto column = static_cast<qsizetype>(static_cast<std::uint64_t>(std::max(0, offset)) -
                                                   lines().JoinedStart(line));
        const int x =
            Margin - view()->horizontalScrollBar()->value() + static_cast<int>(column) * view()->CharWidth();
        const int y =
            static_cast<int>((static_cast<qsizetype>(line) - view()->TopLine()) * view()->LineHeight());
        // The rectangle is built in viewport coordinates, while accessibility clients expect
        // screen coordinates.
        const QRect local(x, y, view()->CharWidth(), view()->LineHeight());
        return QRect(view()->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    // The reverse of characterRect. Without scrolling and with a CharWidth of 8, x = 25 falls in
    // column (25 - 2) / 8 = 2. A point beyond the end of a line gives the offset just after its
    // last character, and one above or below the text goes to the nearest line LineAt finds.
    int offsetAtPoint(const QPoint& point) const override {
        if (lines().Empty()) return -1;
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        const auto line = static_cast<std::size_t>(view()->LineAt(local.y()));
        const int column =
            std::max(0, (local.x() - Margin + view()->horizontalScrollBar()->value()) / view()->CharWidth());
        const std::size_t within =
            std::min<std::size_t>(static_cast<std::size_t>(column), lines().Line(line).size());
        return Clamp(lines().JoinedStart(line) + within);
    }
    void scrollToSubstring(int startIndex, int) override {
        if (lines().Empty()) return;
        // Scrolls vertically to the line of the start; the horizontal position stays as it is.
        view()->EnsureLineVisible(static_cast<qsizetype>(
            lines().LineAtJoined(static_cast<std::uint64_t>(std::max(0, startIndex)))));
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        // The empty range at the offset, with no attributes, tells the client that there is no
        // formatting to report.
        return {};
    }

private:
    // The accessibility interface counts in int, while the joined length is 64-bit; larger values
    // stop at INT_MAX instead of wrapping to negative offsets.
    static int Clamp(std::uint64_t value) {
        return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX));
    }
};

QAccessibleInterface* LinesViewAccessibleFactory(const QString& className, QObject* object) {
    // The name must match the class's meta-object name, namespace included, so renaming the class
    // means changing it here too.
    if (className == QLatin1String("kw::TLinesView") && object && object->isWidgetType())
        return new LinesViewAccessible(static_cast<TLinesView*>(object));
    // Null leaves the object to the other factories.
    return nullptr;
}

}  // namespace

TLinesView::TLinesView(QWidget* parent) : QAbstractScrollArea(parent) {
    // A function-local static, so the first view installs the factory and later ones do not repeat
    // it.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(LinesViewAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    setFocusPolicy(Qt::StrongFocus);
    // With both bars permanently shown, the viewport's size does not depend on the text, so the
    // ranges UpdateScrollBars derives from that size cannot change it in turn.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    copyText_ = QStringLiteral("&Copy");
    selectAllText_ = QStringLiteral("Select &all");
    refresh_ = new QTimer(this);
    refresh_->setInterval(RefreshMs);
    // The timer fires just when the event loop runs: a batch that never returns to it shows
    // nothing before EndUpdate. Ticks without new lines cost no repaint.
    connect(refresh_, &QTimer::timeout, this, [this] {
        if (dirty_) Refresh();
    });
    UpdateScrollBars();
}

TLinesView::~TLinesView() = default;

// ---- StringList

void TLinesView::Clear() {
    lines_.Clear();
    // The old indexes would point at lines that are gone. Ending the drag as well keeps a held
    // mouse button from selecting among the lines that come next.
    anchor_ = caret_ = 0;
    hasSelection_ = false;
    dragging_ = false;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    if (updateDepth_ > 0)
        dirty_ = true;
    else
        Refresh();
}

// Outside a batch every append refreshes the whole view, so wrap long runs of them in BeginUpdate
// and EndUpdate. Anchor and caret stay valid, because lines are added at the end.
void TLinesView::Append(std::u16string_view line) {
    lines_.Append(line);
    if (updateDepth_ > 0)
        dirty_ = true;
    else
        Refresh();
}

void TLinesView::BeginUpdate() {
    // Calls may nest, and the outermost one starts the timer.
    if (updateDepth_++ == 0) refresh_->start();
}

void TLinesView::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored, so the depth cannot go below zero
    // and upset the next batch.
    if (updateDepth_ == 0) return;
    if (--updateDepth_ == 0) {
        refresh_->stop();
        // Refreshes even when not dirty, so the final state is shown whatever the last tick
        // caught.
        Refresh();
    }
}

void TLinesView::Refresh() {
    dirty_ = false;
    // The ranges come before the repaint, because a changed range can move the top line that
    // painting starts from.
    UpdateScrollBars();
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::VisibleDataChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

// ---- text

QString TLinesView::LineText(qsizetype index) const {
    if (index < 0 || index >= LineCount()) return {};
    return ToQ(lines_.Line(static_cast<std::size_t>(index)));
}

QString TLinesView::Text() const {
    // Join takes the index of the last line, inclusive, and an empty store has no such index.
    if (lines_.Empty()) return {};
    return ToQ(lines_.Join(0, lines_.Count() - 1, u"\n"));
}

qsizetype TLinesView::SelectionFirst() const {
    return std::min(anchor_, caret_);
}

qsizetype TLinesView::SelectionLast() const {
    return std::max(anchor_, caret_);
}

QString TLinesView::SelectedText() const {
    if (!hasSelection_ || lines_.Empty()) return {};
    return ToQ(lines_.Join(static_cast<std::size_t>(SelectionFirst()),
                           static_cast<std::size_t>(SelectionLast()), u"\n"));
}

void TLinesView::SelectLines(qsizetype anchor, qsizetype caret) {
    if (lines_.Empty()) return;
    // Both ends are limited to existing lines, so callers may pass indexes out of range; on an
    // empty view the call does nothing.
    const qsizetype last = LineCount() - 1;
    anchor_ = std::clamp<qsizetype>(anchor, 0, last);
    caret_ = std::clamp<qsizetype>(caret, 0, last);
    hasSelection_ = true;
    EnsureLineVisible(caret_);
    SelectionChanged();
}

// Unlike SelectLines this does not scroll: the caret goes to the last line while the view stays
// where the user was reading.
void TLinesView::SelectAll() {
    if (lines_.Empty()) return;
    anchor_ = 0;
    caret_ = LineCount() - 1;
    hasSelection_ = true;
    SelectionChanged();
}

void TLinesView::ClearSelection() {
    // Anchor and caret are kept, so the keyboard carries on from the same line.
    hasSelection_ = false;
    SelectionChanged();
}

void TLinesView::CopySelection() const {
    // Without a selection the clipboard keeps what it holds.
    if (hasSelection_) QGuiApplication::clipboard()->setText(SelectedText());
}

void TLinesView::SelectionChanged() {
    viewport()->update();
    if (QAccessible::isActive()) {
        int start = 0;
        int end = 0;
        // Asks the view's own accessible object for the offsets, so the event reports the same
        // numbers as a client's call to selection(); with nothing selected both are 0.
        if (QAccessibleInterface* self = QAccessible::queryAccessibleInterface(this))
            if (QAccessibleTextInterface* text = self->textInterface()) text->selection(0, &start, &end);
        QAccessibleTextSelectionEvent selected(this, start, end);
        QAccessible::updateAccessibility(&selected);
    }
}

// ---- geometry

int TLinesView::LineHeight() const {
    // At least 1, because the result is used as a divisor; the same holds for CharWidth.
    return std::max(1, fontMetrics().lineSpacing());
}

int TLinesView::CharWidth() const {
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('W')));
}

qsizetype TLinesView::TopLine() const {
    // The scroll bar is the one place the position is kept, and its unit is lines, not pixels.
    return verticalScrollBar()->value();
}

// Above the viewport the division rounds away from zero: with a height of 15, y = -1 to -15 is one
// line above the top and y = -16 two, where plain division would give 0 for -1 to -14. The result
// is limited to existing lines. On an empty view it is 0, which is no valid line, so callers check
// for that first.
qsizetype TLinesView::LineAt(int y) const {
    if (lines_.Empty()) return 0;
    const qsizetype line = TopLine() + (y < 0 ? -1 - (-y - 1) / LineHeight() : y / LineHeight());
    return std::clamp<qsizetype>(line, 0, LineCount() - 1);
}

void TLinesView::UpdateScrollBars() {
    // The code below measures the current font, which settles any measuring put off while the view
    // was hidden.
    fontChangedHidden_ = false;
    // Counts whole lines only, so that the last line can be scrolled fully into view: 100 lines in
    // a height of 100 with lines of 15 give 6 full lines and a highest top line of 94, showing 94
    // to 99.
    const int fullLines = std::max(1, viewport()->height() / LineHeight());
    QScrollBar* vertical = verticalScrollBar();
    // Line counts stay below 2^31 (the count box's limit), so the top line fits the scroll bar's int.
    const qsizetype maxTop = std::max<qsizetype>(0, LineCount() - fullLines);
    vertical->setRange(0, static_cast<int>(std::min<qsizetype>(maxTop, INT_MAX)));
    vertical->setPageStep(fullLines);
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    // In pixels, with a margin on both sides: a longest line of 80 characters of width 8 needs
    // 644, so a viewport 400 wide can scroll by 244.
    const qsizetype textWidth = static_cast<qsizetype>(lines_.LongestLine()) * CharWidth() + 2 * Margin;
    horizontal->setRange(0, static_cast<int>(std::min<qsizetype>(
                                std::max<qsizetype>(0, textWidth - viewport()->width()), INT_MAX)));
    horizontal->setPageStep(std::max(1, viewport()->width()));
    horizontal->setSingleStep(CharWidth());
}

void TLinesView::EnsureLineVisible(qsizetype line) {
    const qsizetype fullLines = std::max(1, viewport()->height() / LineHeight());
    QScrollBar* vertical = verticalScrollBar();
    // Must precede setValue, which limits the value to the range: lines appended during a batch
    // are not in the range until the next refresh.
    UpdateScrollBars();
    if (line < TopLine())
        vertical->setValue(static_cast<int>(line));
    else if (line >= TopLine() + fullLines)
        vertical->setValue(static_cast<int>(line - fullLines + 1));
}

// ---- drawing

void TLinesView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect() & viewport()->rect();
    painter.setClipRect(area);
    painter.setFont(font());
    const int height = LineHeight();
    const int ascent = fontMetrics().ascent();
    const int left = Margin - horizontalScrollBar()->value();
    const qsizetype top = TopLine();
    const qsizetype first = top + area.top() / height;
    const qsizetype last = std::min<qsizetype>(LineCount() - 1, top + area.bottom() / height);
    const QPalette& colors = palette();
    const bool active = hasFocus();
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    for (qsizetype i = first; i <= last; ++i) {
        const int y = static_cast<int>(i - top) * height;
        const QRect row(0, y, viewport()->width(), height);
        const bool selected = hasSelection_ && i >= SelectionFirst() && i <= SelectionLast();
        if (selected) {
            // The highlight takes the inactive colours while the focus is elsewhere.
            painter.fillRect(row, colors.color(active ? group : QPalette::Inactive, QPalette::Highlight));
            painter.setPen(colors.color(active ? group : QPalette::Inactive, QPalette::HighlightedText));
        } else {
            painter.setPen(colors.color(group, QPalette::Text));
        }
        // drawText takes the baseline, not the top of the row, hence the ascent.
        painter.drawText(QPoint(left, y + ascent), LineText(i));
    }
    // The caret line shows where the keyboard acts.
    if (active && !lines_.Empty() && caret_ >= first && caret_ <= last) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = QRect(0, static_cast<int>(caret_ - top) * height, viewport()->width(), height);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void TLinesView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The number of full lines and the scrollable width both depend on the viewport's size.
    UpdateScrollBars();
}

void TLinesView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    // Measuring the font loads it: a view nobody sees yet (the List page at start-up) waits until shown.
    if (isVisible())
        UpdateScrollBars();
    else
        fontChangedHidden_ = true;
}

void TLinesView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // Does the measuring changeEvent put off while the view was hidden.
    if (fontChangedHidden_) UpdateScrollBars();
}

bool TLinesView::event(QEvent* event) {
    // Ctrl+C and Ctrl+A are the view's own even where a window-wide shortcut uses them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which
            // keyPressEvent then handles, instead of triggering the shortcut.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// ---- keyboard and mouse

void TLinesView::MoveCaret(qsizetype line, bool extend) {
    if (lines_.Empty()) return;
    // The keys pass caret_ - 1 or caret_ + page unchecked, so the limits are applied here.
    line = std::clamp<qsizetype>(line, 0, LineCount() - 1);
    if (extend) {
        if (!hasSelection_) anchor_ = caret_;
        hasSelection_ = true;
    } else {
        hasSelection_ = false;
        // The anchor follows a plain move, which also drops the selection.
        anchor_ = line;
    }
    caret_ = line;
    EnsureLineVisible(caret_);
    SelectionChanged();
}

void TLinesView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const qsizetype page = std::max(1, viewport()->height() / LineHeight());
    QScrollBar* horizontal = horizontalScrollBar();
    switch (event->key()) {
        case Qt::Key_Up:
            MoveCaret(caret_ - 1, extend);
            return;
        case Qt::Key_Down:
            MoveCaret(caret_ + 1, extend);
            return;
        case Qt::Key_PageUp:
            MoveCaret(caret_ - page, extend);
            return;
        case Qt::Key_PageDown:
            MoveCaret(caret_ + page, extend);
            return;
        case Qt::Key_Home:
            // With Ctrl, Home and End move the caret to the first or last line; without it they
            // scroll sideways, as the caret has no column.
            if (control)
                MoveCaret(0, extend);
            else
                horizontal->setValue(horizontal->minimum());
            return;
        case Qt::Key_End:
            if (control)
                MoveCaret(LineCount() - 1, extend);
            else
                horizontal->setValue(horizontal->maximum());
            return;
        case Qt::Key_Left:
            horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return;
        case Qt::Key_Right:
            horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return;
        default:
            // Keys the view has no use for go on to the base class.
            QAbstractScrollArea::keyPressEvent(event);
    }
}

void TLinesView::mousePressEvent(QMouseEvent* event) {
    // Other buttons leave the selection alone, so a right click can open the menu for the lines
    // already selected.
    if (event->button() != Qt::LeftButton || lines_.Empty()) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const qsizetype line = LineAt(event->position().toPoint().y());
    if (event->modifiers() & Qt::ShiftModifier) {
        if (!hasSelection_) anchor_ = caret_;
    } else {
        anchor_ = line;
    }
    caret_ = line;
    hasSelection_ = true;
    dragging_ = true;
    EnsureLineVisible(caret_);
    SelectionChanged();
}

void TLinesView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton) || lines_.Empty()) return;
    // Dragging above or below the box scrolls it: LineAt gives lines outside the visible ones.
    const qsizetype line = LineAt(event->position().toPoint().y());
    // Movement within the same line needs no repaint or accessibility event.
    if (line == caret_) return;
    caret_ = line;
    EnsureLineVisible(caret_);
    SelectionChanged();
}

void TLinesView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void TLinesView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The highlight colours and the caret frame depend on the focus, so gaining or losing it needs
    // a repaint.
    viewport()->update();
}

void TLinesView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// ---- context menu

void TLinesView::SetMenuTexts(const QString& copy, const QString& selectAll) {
    // The texts take effect with the next menu created; a menu already open keeps its own.
    copyText_ = copy;
    selectAllText_ = selectAll;
}

QMenu* TLinesView::CreateContextMenu() {
    auto* menu = new QMenu(this);
    QAction* copy = menu->addAction(copyText_, this, &TLinesView::CopySelection);
    copy->setShortcut(QKeySequence::Copy);
    // Whether the entries are enabled is settled here, once, which is why contextMenuEvent builds
    // a new menu each time.
    copy->setEnabled(hasSelection_);
    menu->addSeparator();
    QAction* all = menu->addAction(selectAllText_, this, &TLinesView::SelectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!lines_.Empty());
    return menu;
}

void TLinesView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    // popup() returns while the menu is still open, so the menu cannot be deleted here; without
    // this attribute, closed menus would pile up as children of the view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace kw
