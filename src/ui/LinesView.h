#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include "engine/GeneratorHooks.h"
#include "support/LineStore.h"

class QTimer;

namespace kw {

// The list page's box: a read-only view of many lines kept in a LineStore, of which only the visible
// ones are drawn. It takes the generator's lines directly (StringList). Whole lines are selected, by
// mouse (click, drag, shift-click) or keyboard (Shift with the arrows, Ctrl+A), and copied with Ctrl+C or
// the context menu.
class TLinesView : public QAbstractScrollArea, public StringList {
    Q_OBJECT
public:
    explicit TLinesView(QWidget* parent);
    ~TLinesView() override;

    // StringList. While an update is open the view refreshes a few times a second instead of per line.
    void Clear() override;
    void Append(std::u16string_view line) override;
    void BeginUpdate() override;
    void EndUpdate() override;

    const LineStore& Lines() const { return lines_; }
    qsizetype LineCount() const { return static_cast<qsizetype>(lines_.Count()); }
    // Every line, separated by line breaks (no break after the last), as a text box's whole text reads.
    QString Text() const;
    QString LineText(qsizetype index) const;

    bool HasSelection() const { return hasSelection_; }
    qsizetype SelectionFirst() const;
    qsizetype SelectionLast() const;
    qsizetype CaretLine() const { return caret_; }
    QString SelectedText() const;
    void SelectLines(qsizetype anchor, qsizetype caret);
    void SelectAll();
    void ClearSelection();
    void CopySelection() const;
    // The first line shown at the top.
    qsizetype TopLine() const;

    void SetMenuTexts(const QString& copy, const QString& selectAll);
    // The context menu as it would open now (the caller owns it).
    class QMenu* CreateContextMenu();

    // Where a line and a character are drawn, in viewport coordinates, and the reverse.
    int LineHeight() const;
    int CharWidth() const;
    qsizetype LineAt(int y) const;
    void EnsureLineVisible(qsizetype line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Refresh();
    void UpdateScrollBars();
    void MoveCaret(qsizetype line, bool extend);
    void SelectionChanged();

    LineStore lines_;
    int updateDepth_ = 0;
    bool dirty_ = false;
    bool fontChangedHidden_ = false;  // the scroll bars follow the new font when the view is shown
    QTimer* refresh_ = nullptr;
    qsizetype anchor_ = 0;
    qsizetype caret_ = 0;
    bool hasSelection_ = false;
    bool dragging_ = false;
    QString copyText_;
    QString selectAllText_;
};

}  // namespace kw
