#pragma once

#include <QLineEdit>
#include <QString>
#include <memory>
#include <string>

#include "support/PassphraseOptions.h"
#include "support/WordListFile.h"
#include "ui/WindowPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace kw {

// The separator box: a space (or another blank) would show as nothing, so it is drawn as "␣"; the box's
// text stays the character itself.
class SeparatorEdit final : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    // What the box shows for its text: "␣" for a blank, else the text.
    static QString Shown(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Random words, a separator between them, a letter case and perhaps a digit.
class PassphrasePage final : public PasswordPage {
    Q_OBJECT
public:
    PassphrasePage(PageServices& services, QWidget* parent);

    int NameId() const override;
    void ApplySettings() override;
    void SaveFields() override;
    std::optional<MethodRequest> Request() const override;
    void CheckFields() override;
    void PageShown() override;

protected:
    void TextsApplied() override;
    void ApplyAccessibleNames() override;
    void FieldLeft(QObject* field) override;

private:
    PassphraseOptions Options() const;
    // The list box's rows: the built-in lists, the own list's file name once there is one, "Own list…".
    void FillListBox(const QString& ownPath);
    void PlaceBoxes();
    int OwnRow() const;  // -1 while no own list was ever chosen
    int BrowseRow() const;
    void SelectStoredList();
    void cbxPassphraseListActivated(int row);
    // Loads the stored own list when it is the chosen one; its outcome shows beside the boxes.
    void LoadOwnList();
    void ShowListNote();
    bool OwnListChosen() const;
    void WordsCheck();
    void PassphraseCaseClick();
    void chkPassphraseDigitClick();
    void edtPassphraseSeparatorEdited(const QString& text);

    QLabel* pnlPassphraseDescr;
    QGroupBox* gbxPassphraseParam;
    QLabel* lblPassphraseList;
    QComboBox* cbxPassphraseList;
    QLabel* lblPassphraseListNote;
    QLabel* lblPassphraseWords;
    QComboBox* cbxPassphraseWords;
    QLabel* lblPassphraseSeparator;
    SeparatorEdit* edtPassphraseSeparator;
    QRadioButton* radPassphraseLower;
    QRadioButton* radPassphraseTitle;
    QRadioButton* radPassphraseUpper;
    QCheckBox* chkPassphraseDigit;

    // The own list as last loaded (with the separator of then), and what loading it said.
    std::shared_ptr<const WordList> ownList_;
    WordListLoad ownLoad_;
    std::u16string loadedSeparator_;
    bool settingsApplied_ = false;
};

}  // namespace kw
