#pragma once

#include "maintenance/UpgradeStructure.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;

namespace orvane {

class RecordSetGrid;

// The structure upgrade window: the task buttons, the list of the
// program's tables with the rows of the chosen one, and the status memo
// (newest line first). Every step is UpgradeStructure's.
class UpgradeStructureForm : public QDialog {
    Q_OBJECT
public:
    UpgradeStructureForm(DataSource& db, UiServices& ui, const DeploymentSettings& deployment,
                         const QString& programName, const QString& workFolder, QWidget* parent = nullptr);

    UpgradeStructure& structure() { return structure_; }
    QPlainTextEdit* memo() const { return memo_; }
    QPushButton* upgradeButton() const { return upgrade_; }

private:
    void note(const QString& line);
    void showRows(int row);
    QString chosenTable() const;

    QPlainTextEdit* memo_;
    UpgradeStructure structure_;
    RecordSet rows_;
    RecordSetGrid* list_ = nullptr;
    RecordSetGrid* content_ = nullptr;
    QSplitter* grids_ = nullptr;
    QPushButton* upgrade_ = nullptr;
    QRadioButton* allTables_ = nullptr;
};

}  // namespace orvane
