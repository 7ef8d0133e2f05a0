#pragma once

#include "ui/WindowPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kw {

struct LangInfo;

// The interface language, staying on top and the clipboard's clearing: [MAIN] of the settings file.
class SettingsPage final : public WindowPage {
    Q_OBJECT
public:
    SettingsPage(PageServices& services, QWidget* parent);

    int NameId() const override;
    // The languages found, sorted by name; before the settings are applied.
    void AddLanguageRows();
    // [MAIN] is applied in three steps, the window placing itself between them.
    void ApplyLanguageSetting();
    void ApplyStayOnTopSetting();
    void ApplyClipboardSettings();
    void SaveFields() override;

    bool ClearClipboardOnExit() const;
    bool ClearClipboardAfterCopy() const;
    // Whether a copied password is marked to stay out of the system's clipboard history.
    bool KeepOutOfClipboardHistory() const;

signals:
    // The interface language changed: every text of the window follows.
    void LanguageChanged();
    void StayOnTopChanged(bool onTop);
    // Clearing the clipboard a while after a copy was switched on or off.
    void ClearAfterCopyChanged(bool on);

protected:
    void TextsApplied() override;
    void ApplyAccessibleNames() override;
    void FieldLeft(QObject* field) override;

private:
    void cbxLanguagesSelect();
    void btnAboutTranslatorClick();
    void chkStayOnTopClick();
    void chkClearClipboardOnExitClick();
    void chkClearClipboardAfterCopyClick();
    void chkKeepOutOfHistoryClick();
    void DelayCheck();

    QLabel* pnlSettingsDescr;
    QGroupBox* gbxView;
    QLabel* lblLanguage;
    QComboBox* cbxLanguages;
    QToolButton* btnAboutTranslator;
    QCheckBox* chkStayOnTop;
    QGroupBox* gbxSecurity;
    QCheckBox* chkClearClipboardOnExit;
    QCheckBox* chkClearClipboardAfterCopy;
    QLabel* lblClearClipboardDelay;
    QLineEdit* edtClearClipboardDelay;
    // Only where the system keeps a clipboard history; null elsewhere.
    QCheckBox* chkKeepOutOfHistory = nullptr;
};

}  // namespace kw
