#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kw {

// Every message box of the program goes through here, so that tests can answer them.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Warning icon, OK button.
    virtual void Warning(QWidget* owner, const QString& text, const QString& caption) = 0;
    // Question icon, OK and Cancel; true when OK was chosen.
    virtual bool Question(QWidget* owner, const QString& text, const QString& caption) = 0;
    virtual void Information(QWidget* owner, const QString& text, const QString& caption) = 0;
    // The platform's standard error box.
    virtual void Error(QWidget* owner, const QString& text) = 0;
    // A save-file dialog: the file types as "Text (pattern)", the first selected; `defaultSuffix` added to
    // a name typed without one; the user is asked before an existing file is replaced. The chosen path,
    // or empty when the user cancelled.
    virtual QString SaveFileName(QWidget* owner, const QStringList& fileTypes,
                                 const QString& defaultSuffix) = 0;
    // An open-file dialog for an existing file: the file types as "Text (pattern)", the first selected.
    // The chosen path, or empty when the user cancelled.
    virtual QString OpenFileName(QWidget* owner, const QStringList& fileTypes) = 0;

    static Dialogs& Standard();
};

}  // namespace kw
