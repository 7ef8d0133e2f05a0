#pragma once

#include <QString>

namespace kw {

// Qt's own texts (the standard buttons of message boxes, the file dialog) follow the interface language:
// installs Qt's translation for the language id, or none for English and languages without one.
// Returns the translation file's locale name, empty when none is in force.
QString UseQtTranslations(int langId);

// The locale whose Qt translation serves a language id; empty for English and unknown ids.
QString QtLocaleFor(int langId);

}  // namespace kw
