#include "ui/WindowStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionComplex>
#include <QStyleOptionGroupBox>
#include <QStyleOptionToolButton>

namespace kw {

namespace {

// A group box's frame starts this far below its top, so that the caption straddles it.
constexpr int CaptionMargin = 6;
// The caption's box: this far from the left edge, with this much room on either side of the text, where
// the frame line is left out.
constexpr int CaptionLeft = 7;
constexpr int CaptionPadding = 2;
constexpr int GroupRadius = 3;
constexpr int FocusRadius = 2;
// A narrow drop-down button, and the combo box's frame around it and the text field.
constexpr int NarrowArrowWidth = 15;
constexpr int ComboFrame = 2;

// A one-pixel frame along the inside of `rect` with rounded corners: straight pixel rows for the sides and
// anti-aliased quarter circles through the pixel centres for the corners.
void DrawRoundedFrame(QPainter* p, const QRect& rect, const QColor& color, int radius, Qt::PenStyle style) {
    if (2 * radius > rect.width() || 2 * radius > rect.height()) radius = 0;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect);
    const qreal x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();  // right() = left + width
    const qreal c = radius;
    if (style == Qt::SolidLine) {
        p->setPen(Qt::NoPen);
        p->setBrush(color);
        p->drawRect(QRectF(x0 + c, y1 - 1, r.width() - 2 * c, 1));   // bottom
        p->drawRect(QRectF(x1 - 1, y0 + c, 1, r.height() - 2 * c));  // right
        p->drawRect(QRectF(x0, y0 + c, 1, r.height() - 2 * c));      // left
        p->drawRect(QRectF(x0 + c, y0, r.width() - 2 * c, 1));       // top
    } else {
        p->setPen(QPen(color, 1, style, Qt::FlatCap));
        p->drawLine(QLineF(x0 + c, y1 - 1, x1 - c - 1, y1 - 1));
        p->drawLine(QLineF(x1 - 1, y0 + c, x1 - 1, y1 - c - 1));
        p->drawLine(QLineF(x0, y0 + c, x0, y1 - c - 1));
        p->drawLine(QLineF(x0 + c, y0, x1 - c - 1, y0));
    }
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(color, 1, style, Qt::SquareCap));
    if (radius > 0) {
        // Each corner in two halves, each drawn on from the side it belongs to, so that the dots of a dotted
        // frame run on from both sides alike.
        const qreal d = 2 * c - 1;
        const QRectF topRight(x1 - 2 * c + 0.5, y0 + 0.5, d, d), topLeft(x0 + 0.5, y0 + 0.5, d, d),
            bottomLeft(x0 + 0.5, y1 - 2 * c + 0.5, d, d),
            bottomRight(x1 - 2 * c + 0.5, y1 - 2 * c + 0.5, d, d);
        const struct {
            const QRectF& corner;
            int start, span;  // degrees
        } halves[] = {{bottomLeft, -90, -45}, {bottomRight, -90, 45}, {topRight, 45, -45},
                      {bottomRight, 315, 45}, {topLeft, 135, 45},     {bottomLeft, 180, 45},
                      {topLeft, 135, -45},    {topRight, 45, 45}};
        for (const auto& half : halves) p->drawArc(half.corner, half.start * 16, half.span * 16);
    }
    p->restore();
}

// The caption's text, with room for a space beside it, centred between the frame line's ends.
QRect CaptionRect(const QStyleOptionGroupBox& box) {
    const QSize size(box.fontMetrics.size(Qt::TextShowMnemonic, box.text + u' ').width(),
                     box.fontMetrics.height());
    const QRect text(QPoint(box.rect.left() + CaptionLeft + CaptionPadding, box.rect.top()), size);
    return QStyle::visualRect(box.direction, box.rect, text);
}

}  // namespace

WindowStyle::WindowStyle(const QString& key) : QProxyStyle(key) {}

void WindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    if (control == CC_GroupBox) {
        if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
            box && !(box->subControls & SC_GroupBoxCheckBox)) {
            const bool captioned = !box->text.isEmpty();
            const QRect caption = subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
            painter->save();
            if (captioned)
                painter->setClipRegion(QRegion(box->rect) -
                                       caption.adjusted(-CaptionPadding, 0, CaptionPadding, 0));
            DrawRoundedFrame(painter, subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget),
                             box->palette.color(QPalette::Mid), GroupRadius, Qt::SolidLine);
            painter->restore();
            if (captioned) {
                QPalette palette = box->palette;
                if (box->textColor.isValid()) palette.setColor(QPalette::WindowText, box->textColor);
                int alignment = Qt::AlignCenter | Qt::TextShowMnemonic;
                if (!styleHint(SH_UnderlineShortcut, box, widget)) alignment |= Qt::TextHideMnemonic;
                drawItemText(painter, caption, alignment, palette, box->state & State_Enabled, box->text,
                             QPalette::WindowText);
            }
            return;
        }
    }
    if (control == CC_ToolButton && (option->state & State_HasFocus)) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            QStyleOptionToolButton unfocused(*button);
            unfocused.state &= ~State_HasFocus;
            QProxyStyle::drawComplexControl(control, &unfocused, painter, widget);
            DrawRoundedFrame(painter, option->rect, option->palette.color(QPalette::Highlight), FocusRadius,
                             Qt::DotLine);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect WindowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                  const QWidget* widget) const {
    if (control == CC_GroupBox) {
        if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
            box && !(box->subControls & SC_GroupBoxCheckBox)) {
            const QRect frame = box->rect.adjusted(0, CaptionMargin, 0, 0);
            switch (sub) {
                case SC_GroupBoxFrame:
                    return frame;
                case SC_GroupBoxContents:
                    return frame.adjusted(1, 1, -1, -1);
                case SC_GroupBoxLabel:
                    return CaptionRect(*box);
                default:
                    break;
            }
        }
    }
    if (control == CC_ComboBox && (sub == SC_ComboBoxArrow || sub == SC_ComboBoxEditField) && widget &&
        widget->property(NarrowDropDown).toBool()) {
        const QRect r = option->rect;
        const QRect arrow(r.right() - NarrowArrowWidth - ComboFrame + 1, r.top() + ComboFrame,
                          NarrowArrowWidth, r.height() - 2 * ComboFrame);
        const QRect field(r.left() + ComboFrame, r.top() + ComboFrame,
                          r.width() - NarrowArrowWidth - 2 * ComboFrame - 1, r.height() - 2 * ComboFrame);
        return visualRect(option->direction, r, sub == SC_ComboBoxArrow ? arrow : field);
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

void UseWindowStyle() {
    if (dynamic_cast<WindowStyle*>(QApplication::style()) != nullptr) return;
    QApplication::setStyle(new WindowStyle(QApplication::style()->name()));
}

}  // namespace kw
