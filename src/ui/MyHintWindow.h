#pragma once

#include <QLabel>

namespace kw {

// The pop-up hint of the password box: a tool-tip window that draws in the password box's own font.
class TMyHintWindow : public QLabel {
    Q_OBJECT
public:
    TMyHintWindow(const QFont& font, QWidget* parent);
    void ShowAt(const QPoint& globalPos, const QString& text);
};

}  // namespace kw
