#include "ui/Dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace kw {

namespace {

class MessageBoxes final : public Dialogs {
public:
    void Warning(QWidget* owner, const QString& text, const QString& caption) override {
        QMessageBox::warning(owner, caption, text, QMessageBox::Ok);
    }
    bool Question(QWidget* owner, const QString& text, const QString& caption) override {
        return QMessageBox::question(owner, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Ok) == QMessageBox::Ok;
    }
    void Information(QWidget* owner, const QString& text, const QString& caption) override {
        QMessageBox::information(owner, caption, text, QMessageBox::Ok);
    }
    void Error(QWidget* owner, const QString& text) override {
        QMessageBox::critical(owner, QApplication::applicationName(), text, QMessageBox::Ok);
    }
};

}  // namespace

Dialogs& Dialogs::Standard() {
    static MessageBoxes boxes;
    return boxes;
}

}  // namespace kw
