#pragma once

#include <QSize>

class QIcon;
class QString;

namespace kw {

// Serves the program's resources (LANG/<id> and the like) from the Qt resources built into the window,
// through the core's one resource lookup.
void InstallQtResourceLookup();

// Makes the window's Qt resources (pictures, language files) available; safe to call again.
void InitQtResources();

// Start-up before the application object: the resource lookup, the language list, and the message texts
// answered in the selected language.
void PrepareLanguages();

// A picture of `size` pixels and its twin of twice the size, "<name>.png" and "<name>@2x.png" (resource
// paths), each decoded when first drawn: the one that fits the screen's scale is drawn.
QIcon PictureIcon(const QString& name, QSize size);

// The program's own icon (a key) in the sizes a window frame and task bar draw; the window's and the
// application's icon.
QIcon ApplicationIcon();

}  // namespace kw
