#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "WindowControls.h"
#include "ui/Dialogs.h"
#include "ui/UnitMain.h"

namespace kw::test {

// The window's controls, as a form's "ui" object reads in Qt code; a name that no control of its kind
// carries fails the test.
inline WindowControls Ui(const TfrmMain& window) {
    return FindControls(window, [](const char* name) { ADD_FAILURE() << "no control named " << name; });
}

// Records every message box and answers the questions from a queue (OK when the queue is empty).
class FakeDialogs : public Dialogs {
public:
    struct Box {
        QString kind, text, caption;
    };
    void Warning(QWidget*, const QString& text, const QString& caption) override {
        boxes.push_back({QStringLiteral("warning"), text, caption});
    }
    bool Question(QWidget*, const QString& text, const QString& caption) override {
        boxes.push_back({QStringLiteral("question"), text, caption});
        if (answers.empty()) return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Information(QWidget*, const QString& text, const QString& caption) override {
        boxes.push_back({QStringLiteral("information"), text, caption});
    }
    void Error(QWidget*, const QString& text) override {
        boxes.push_back({QStringLiteral("error"), text, {}});
    }
    // Records the save dialog's file types and default suffix; answers with the queued paths (cancel when
    // the queue is empty).
    QString SaveFileName(QWidget*, const QStringList& fileTypes, const QString& defaultSuffix) override {
        saveDialogs.push_back({fileTypes, defaultSuffix});
        if (saveAs.empty()) return {};
        const QString path = saveAs.front();
        saveAs.pop_front();
        return path;
    }

    // Answers the open dialogs with the queued paths (cancel when the queue is empty).
    QString OpenFileName(QWidget*, const QStringList& fileTypes) override {
        openDialogs.push_back(fileTypes);
        if (openAs.empty()) return {};
        const QString path = openAs.front();
        openAs.pop_front();
        return path;
    }

    std::vector<Box> boxes;
    std::deque<bool> answers;
    std::vector<QStringList> openDialogs;
    std::deque<QString> openAs;
    struct SaveDialog {
        QStringList fileTypes;
        QString defaultSuffix;
    };
    std::vector<SaveDialog> saveDialogs;
    std::deque<QString> saveAs;
};

// A main window on a settings file in a fresh temporary folder.
class WindowTest : public ::testing::Test {
protected:
    QString IniPath() const { return dir_.filePath(QStringLiteral("keywright.ini")); }

    // Writes an INI text as the program stores it: UTF-16 little-endian with a byte-order mark.
    void WriteIni(const QString& text) {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xFE", 2);
        file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    void WriteIniFromFixture(const char* name) {
        QFile fixture(QStringLiteral(KW_TEST_DATA_DIR "/fixtures/%1").arg(QLatin1String(name)));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        WriteIni(QString::fromUtf8(fixture.readAll()));
    }
    // The settings file as text, once the window is destroyed.
    QString ReadIni() const {
        QFile file(IniPath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = file.readAll();
        if (bytes.startsWith("\xFF\xFE"))
            return QString(reinterpret_cast<const QChar*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
        return QString::fromUtf8(bytes);
    }

    // One value of the settings file once the window is destroyed; "<absent>" when the key is missing.
    QString IniValue(const QString& section, const QString& key) const {
        QString current;
        for (const QString& raw : ReadIni().split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
                current = line.mid(1, line.size() - 2);
            else if (current.compare(section, Qt::CaseInsensitive) == 0 &&
                     line.section(QLatin1Char('='), 0, 0).compare(key, Qt::CaseInsensitive) == 0)
                return raw.section(QLatin1Char('='), 1).chopped(raw.endsWith(QLatin1Char('\r')) ? 1 : 0);
        }
        return QStringLiteral("<absent>");
    }

    // `iniPath`: another settings file than IniPath().
    TfrmMain& Open(const QString& iniPath = {}) {
        window_.reset();  // the engine allows one live generator, so the old window goes first
        // The pointer starts away from the window whatever an earlier test did with it: a control under
        // it would put its hint in the status bar.
        QCursor::setPos(-10000, -10000);
        window_ = std::make_unique<TfrmMain>(iniPath.isEmpty() ? IniPath() : iniPath);
        window_->SetDialogs(&dialogs);
        window_->show();
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        QApplication::processEvents();
        return *window_;
    }
    void CloseAndDestroy() {
        if (window_) window_->close();
        window_.reset();
    }
    void TearDown() override { CloseAndDestroy(); }

    FakeDialogs dialogs;
    std::unique_ptr<TfrmMain> window_;

private:
    QTemporaryDir dir_;
};

}  // namespace kw::test
