#pragma once

class QIcon;

namespace kw {

// Serves the program's resources (LANG/<id> and the like) from the Qt resources built into the window,
// through the core's one resource lookup.
void InstallQtResourceLookup();

// Makes the window's Qt resources (pictures, language files) available; safe to call again.
void InitQtResources();

// Start-up before the application object: the resource lookup, the language list, and the message texts
// answered in the selected language.
void PrepareLanguages();

// The program's own icon (a key), every size it is drawn in; the window's and the application's icon.
QIcon ApplicationIcon();

}  // namespace kw
