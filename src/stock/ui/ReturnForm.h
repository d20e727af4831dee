#pragma once

#include "stock/ReturnList.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;

namespace orvane {

class RecordSetGrid;
class UiServices;

// "รายการรอคืน": the sub-stock issue lines waiting to come back, over a
// ReturnList. "เลือก" hands the current line to `choose` and stays open.
class ReturnForm : public QDialog {
    Q_OBJECT
public:
    using Choose = std::function<void(const RecordSet& rows)>;
    ReturnForm(DataSource& source, UiServices& ui, Choose choose, QWidget* parent = nullptr);

    ReturnList& list() { return list_; }
    void showList();
    void chooseCurrent();

private:
    ReturnList list_;
    Choose choose_;
    QComboBox* department_;
    QCheckBox* showAll_;
    RecordSetGrid* grid_;
};

}  // namespace orvane
