#pragma once

namespace kw {

// Serves the program's resources (LANG/<id> and the like) from the Qt resources built into the window,
// through the core's one resource lookup.
void InstallQtResourceLookup();

// Makes the window's Qt resources (pictures, language files) available; safe to call again.
void InitQtResources();

// Start-up before the application object: the resource lookup, the language list, and the message texts
// answered in the selected language.
void PrepareLanguages();

}  // namespace kw
