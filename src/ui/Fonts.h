#pragma once

#include <QFont>

namespace kw {

// The window's faces: Tahoma and Courier New, or their metric-compatible stand-ins where those are absent.
// Heights are character heights in pixels.
QFont TahomaFont(int pixelHeight, bool bold = false);
QFont CourierFont(int pixelHeight, bool bold = false);

// Makes Wine's Tahoma known to the application when it is installed outside the font path.
void RegisterFallbackFonts();

}  // namespace kw
