#pragma once

#include <QString>
#include <QWidget>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/MethodRequest.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QRadioButton;

namespace kw {

class Dialogs;
class PasswordGenerator;
class Settings;
class PasswordPage;

// One interface text of the window: the control, the property that shows it and the text id that fills it.
struct TextBinding {
    enum Property { Caption, Title, StatusTip, Placeholder, AccessibleName, ListRow };
    QWidget* control;
    Property property;
    int id;
    int row = -1;  // ListRow: the list's row
};

// What the control shows in the bound property; nothing when the control has no such property (or row).
std::optional<QString> BoundText(const TextBinding& binding);
// Shows the text id's text in the current language; a text the language lacks keeps what the control shows.
void ApplyBinding(const TextBinding& binding);

// What the window offers every page.
class PageServices {
public:
    virtual Settings& SettingsFile() const = 0;
    virtual Dialogs& dialogs() const = 0;
    // The generator, or null before the first show and when creating it failed.
    virtual PasswordGenerator* generator() const = 0;
    // The owner of message boxes and dialogs.
    virtual QWidget* Owner() const = 0;
    virtual void Warn(const QString& text) = 0;
    virtual bool Ask(const QString& text) = 0;
    // Says in the status bar why the options make no password (NothingToDraw::None takes it back).
    virtual void ShowNothingToDraw(const RequestVerdict& verdict) = 0;
    // The password page `page` made `password` ("" for none) by a request of that strength: the shared
    // password box shows it whenever that page is shown.
    virtual void ShowPassword(int page, const std::u16string& password,
                              std::optional<EntropyResult> entropy) = 0;
    // A message in the status bar, until the next hint takes its place.
    virtual void ShowStatus(const QString& text) = 0;
    // Puts a password (or a list) on the clipboard, as a secret.
    virtual void CopySecret(const QString& text) = 0;
    // The password page that makes the method of the List page's row `row` (the pages' own order).
    virtual PasswordPage* MethodPage(int row) const = 0;
    virtual int MethodPageCount() const = 0;

protected:
    ~PageServices() = default;
};

// One page of the main window: it owns its controls, their texts, its section of the settings file and
// its handlers. The window keeps the page list, the status bar, the shared password box and its life.
class WindowPage : public QWidget {
    Q_OBJECT
public:
    WindowPage(PageServices& services, QWidget* parent);

    // The text id of the page's name in the page list.
    virtual int NameId() const = 0;
    // The stored settings into the controls (the first show).
    virtual void ApplySettings() {}
    // Typed values that were never left, stored when the window closes.
    virtual void SaveFields() {}
    // Every text of the page in the current language, and what depends on their sizes.
    void ApplyTexts();
    const std::vector<TextBinding>& Bindings() const { return bindings_; }
    // The page became the shown one.
    virtual void PageShown() {}
    // The button Enter presses and the one a copy key presses on this page, if any.
    virtual QAbstractButton* GenerateButton() const { return nullptr; }
    virtual QAbstractButton* CopyButton() const { return nullptr; }
    // The header strip is coloured once the window's palette is settled.
    void ColorHeader();

protected:
    // Texts the table cannot set (composed, measured, laid out after the new sizes).
    virtual void TextsApplied() {}
    // Names for assistive technology, after the texts.
    virtual void ApplyAccessibleNames() {}
    // A box the user left: its value is checked then, not while typing.
    virtual void FieldLeft(QObject*) {}

    void Bind(std::initializer_list<TextBinding> bindings);
    void SetHeader(QLabel* header) { header_ = header; }
    // Checked when the focus leaves it (FieldLeft).
    void CheckOnLeave(std::initializer_list<QWidget*> fields);
    // Tab into the group lands on its checked button, whichever Qt picked.
    void TabToChecked(std::initializer_list<QRadioButton*> buttons);
    bool eventFilter(QObject* watched, QEvent* event) override;

    Settings& settings() const { return services_.SettingsFile(); }
    void Warn(const QString& text) { services_.Warn(text); }
    bool Ask(const QString& text) { return services_.Ask(text); }
    static QString T(int id);

    PageServices& services_;

private:
    std::vector<TextBinding> bindings_;
    QLabel* header_ = nullptr;
};

// A page that makes one password into the window's password box (and the List page's lines).
class PasswordPage : public WindowPage {
    Q_OBJECT
public:
    using WindowPage::WindowPage;

    // The request the page's controls make; none while a number box holds no number.
    virtual std::optional<MethodRequest> Request() const = 0;
    // Checks the boxes a Generate press reaches without their being left (the focus never moved).
    virtual void CheckFields() {}

signals:
    // Something that changes the request changed.
    void OptionsChanged();

protected:
    // Every change of these controls is a change of the request.
    void ReportChanges(std::initializer_list<QWidget*> controls);
};

}  // namespace kw
