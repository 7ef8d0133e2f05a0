#pragma once

#include <QProxyStyle>

namespace kw {

// A combo box with this property set to true gets a narrower drop-down button: the length boxes are 50
// pixels wide, as designed, and with the style's usual button their text field is too narrow for the
// longest length.
inline constexpr char NarrowDropDown[] = "narrowDropDown";

// The window's look over the platform's style, the same on every platform: a group box is framed with a
// rounded line and its caption sits on that line, as on the window's home platform (so the controls inside
// keep their designed places whatever the style), a flat button with the keyboard focus shows a dotted
// frame (the platform styles show next to nothing there), and NarrowDropDown.
class WindowStyle final : public QProxyStyle {
public:
    // Over the style named `key`; an unknown name gives the platform's default.
    explicit WindowStyle(const QString& key);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
};

// Puts WindowStyle over the application's style (the platform's, or the one chosen with -style), once.
void UseWindowStyle();

}  // namespace kw
