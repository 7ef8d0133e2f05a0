#pragma once

#include <QIcon>

#include "engine/GeneratorHooks.h"
#include "ui/WindowPage.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kw {

class TLinesView;

// Lists of many passwords of any method, with progress and cancelling, saved to a file or copied.
class ListPage final : public WindowPage {
    Q_OBJECT
public:
    ListPage(PageServices& services, QWidget* parent, QIcon generateIcon, QIcon stopIcon);

    int NameId() const override;
    // One row per password page, named in ApplyTexts; before the settings are applied.
    void AddMethodRows();
    void ApplySettings() override;
    void SaveFields() override;
    QAbstractButton* GenerateButton() const override;
    QAbstractButton* CopyButton() const override;

    // The row of the chosen method: the password page it names (the pages' own order).
    int MethodRow() const;
    // A run's progress shown on the Generate button; a run that starts forgets an earlier stop.
    void ShowRunProgress(const RunProgress& progress);
    // The run in progress is to end after its current password.
    void RequestStop() { stopRequested_ = true; }
    bool StopRequested() const { return stopRequested_; }

signals:
    // Another method was chosen.
    void MethodChanged();

protected:
    void TextsApplied() override;
    void ApplyAccessibleNames() override;
    void FieldLeft(QObject* field) override;

private:
    void GenerateList();
    void SetListButton(bool running);
    // False when neither the typed count nor the stored one fits in the memory available.
    bool CountCheck();
    // False (and, when asked, a warning) when a list of that many lines cannot fit in the memory available.
    bool ListFitsInMemory(long long count, bool warn);
    void cbxPswListProfileSelect();
    void btnSavePasswordsListClick();
    void btnCopyPasswordsListClick();

    QIcon generateIcon_;
    QIcon stopIcon_;
    bool stopRequested_ = false;
    QLabel* pnlListDescr;
    QGroupBox* gbxListParam;
    QLabel* lblPswListProfile;
    QComboBox* cbxPswListProfile;
    QLabel* lblPswListCount;
    QLineEdit* edtPswListCount;
    QGroupBox* gbxPasswords;
    TLinesView* memPasswordsList;
    QPushButton* btnGenerateList;
    QPushButton* btnSavePasswordsList;
    QPushButton* btnCopyPasswordsList;
};

// A count with the interface language's digit grouping: "1,605,399", "1 605 399".
QString GroupedNumber(long long value);

// The list page's Generate button during a run: text 410 and the per cent, "Cancel (07%)".
QString ListProgressCaption(int percent);

}  // namespace kw
