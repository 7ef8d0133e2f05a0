/*
 * Runs the program's message boxes and file dialogs through Qt's widget classes. MessageBoxes
 * implements the Dialogs interface without data of its own, and Dialogs::Standard hands out one
 * shared instance. The calls are modal: they return once the user has answered.
 */
#include "ui/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace kw {

namespace {

class MessageBoxes final : public Dialogs {
public:
    void Warning(QWidget* owner, const QString& text, const QString& caption) override {
        QMessageBox::warning(owner, caption, text, QMessageBox::Ok);
    }
    bool Question(QWidget* owner, const QString& text, const QString& caption) override {
        // OK is the default button, so Enter answers true; closing the box or pressing Escape
        // counts as Cancel and gives false.
        return QMessageBox::question(owner, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Ok) == QMessageBox::Ok;
    }
    void Information(QWidget* owner, const QString& text, const QString& caption) override {
        QMessageBox::information(owner, caption, text, QMessageBox::Ok);
    }
    void Error(QWidget* owner, const QString& text) override {
        QMessageBox::critical(owner, QApplication::applicationName(), text, QMessageBox::Ok);
    }
    QString SaveFileName(QWidget* owner, const QStringList& fileTypes,
                         const QString& defaultSuffix) override {
        QFileDialog dialog(owner);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile lets the user type the name of a file that does not exist yet.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(fileTypes);
        // The check is needed because first() must not be called on an empty list.
        if (!fileTypes.isEmpty()) dialog.selectNameFilter(fileTypes.first());
        dialog.setDefaultSuffix(defaultSuffix);
        // Asking before replacing is the dialog's default; a name in a folder that does not exist is
        // refused when the file is written.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().first();
    }
    QString OpenFileName(QWidget* owner, const QStringList& fileTypes) override {
        QFileDialog dialog(owner);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(fileTypes);
        if (!fileTypes.isEmpty()) dialog.selectNameFilter(fileTypes.first());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().first();
    }
};

}  // namespace

Dialogs& Dialogs::Standard() {
    // Built on the first call and kept until the program exits, so callers may hold the reference
    // but must not delete it.
    static MessageBoxes boxes;
    return boxes;
}

}  // namespace kw
