#pragma once

#include <QLabel>

namespace kw {

// The pop-up hint of the password box: a tool-tip window that draws in the password box's own font. A
// password wider than the screen is wrapped (anywhere: a password has no words) and the hint kept on the
// screen.
class TMyHintWindow : public QLabel {
    Q_OBJECT
public:
    TMyHintWindow(const QFont& font, QWidget* parent);
    void ShowAt(const QPoint& globalPos, const QString& text);

protected:
    static constexpr int EdgeGap = 4;  // kept from the screen's edges when wrapped
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kw
