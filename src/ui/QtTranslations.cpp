/*
 * Links the program's numeric language ids to the locale names in Qt's translation file names, and
 * keeps at most one translator installed, replaced at each change of language.
 */
#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kw {

QString QtLocaleFor(int langId) {
    switch (langId) {
        case 1029:
            return QStringLiteral("cs");
        case 1036:
            return QStringLiteral("fr");
        case 1040:
            return QStringLiteral("it");
        case 1041:
            return QStringLiteral("ja");
        case 1049:
            return QStringLiteral("ru");
        case 2052:
            return QStringLiteral("zh_CN");
        case 2070:
            // Qt ships no European Portuguese; the Brazilian texts of its buttons read the same or close.
            return QStringLiteral("pt_BR");
        default:
            return {};  // English needs none
    }
}

// The former translator goes first, so a switch to a language without a file, or a failed load,
// leaves Qt's built-in English texts rather than the previous language.
QString UseQtTranslations(int langId) {
    static QTranslator* installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    QString locale = QtLocaleFor(langId);
    if (locale.isEmpty() || !QCoreApplication::instance()) return {};
    auto* translator = new QTranslator;
    // Id 1036, for example, gives "fr" and loads qtbase_fr from Qt's translations folder.
    if (!translator->load(QStringLiteral("qtbase_") + locale,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return {};
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return locale;
}

}  // namespace kw
