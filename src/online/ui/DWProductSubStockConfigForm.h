#pragma once

#include "core/ui/GridColumn.h"
#include "online/DwProductSubStockConfig.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace orvane {

class RecordSetGrid;

// The unit's online product setup window ("กำหนดค่า"): its item list and its
// three code lists, over a DwProductSubStockConfig.
class DWProductSubStockConfigForm : public QWidget {
    Q_OBJECT
public:
    DWProductSubStockConfigForm(DataSource& dw, DataSource& local, const SessionState& session,
                                UiServices& ui, QWidget* parent = nullptr);

private:
    QWidget* itemsTab();
    QWidget* codeTab(DwProductSubStockConfig::CodeList list, QVector<GridColumn> columns,
                     QWidget* extra = nullptr);
    void editItem(const QString& icode, bool isNew);

    DataSource& dw_;
    DataSource& local_;
    UiServices& ui_;
    DwProductSubStockConfig config_;
    QComboBox* department_;
    QLineEdit* search_ = nullptr;
    QCheckBox* overwrite_ = nullptr;
    RecordSetGrid* items_ = nullptr;
    QVector<RecordSetGrid*> codeGrids_;
};

}  // namespace orvane
