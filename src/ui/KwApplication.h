#pragma once

#include <QApplication>
#include <functional>
#include <string>

namespace kw {

// The application object: errors that escape an event handler end here instead of in Qt's event loop.
class KwApplication : public QApplication {
    Q_OBJECT
public:
    using ErrorHandler = std::function<void(const std::u16string& message)>;

    KwApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The main window installs its handler when it is created.
    void SetErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }
    void HandleError(const std::u16string& message);

private:
    ErrorHandler errorHandler_;
    bool handling_ = false;
};

}  // namespace kw
