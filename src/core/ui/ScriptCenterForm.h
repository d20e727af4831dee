#pragma once

#include "core/data/RecordSet.h"
#include "core/scripthost/ScriptCenter.h"

#include <QWidget>

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QVBoxLayout;

namespace orvane {

class RecordSetGrid;

// The script centre window: the script library of the data-centre server
// (group box, search, list of scripts), the script editor and a result grid
// rebuilt from each result's fields. The logic lives in ScriptCenter; the
// sources and UiServices are borrowed (library may be null when offline).
class ScriptCenterForm : public QWidget {
    Q_OBJECT
public:
    ScriptCenterForm(DataSource& local, DataSource* library, UiServices& ui, QWidget* parent = nullptr);

private:
    void search();
    void showResult();
    void exportExcel();

    UiServices& ui_;
    ScriptCenter centre_;
    RecordSet shown_;
    QComboBox* reportGroup_;
    QListWidget* list_;
    QPlainTextEdit* cxMemo1_;
    QVBoxLayout* resultBox_;
    RecordSetGrid* grid_ = nullptr;
};

}  // namespace orvane
