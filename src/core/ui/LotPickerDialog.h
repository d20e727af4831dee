#pragma once

#include "core/ui/GridColumn.h"

#include <QDialog>
#include <QVector>

#include <initializer_list>

class QCheckBox;
class QLineEdit;

namespace orvane {

class RecordSet;
class RecordSetGrid;
class UiServices;

// The lot picker of an issuing window ("เลือกรายการจ่าย"): "คำค้น", "แสดง" and
// the picker's own check boxes above a grid of lots; every change of the
// text or of a box searches again. "เลือก" and a double click accept; the
// caller takes rows() at the grid's current row. A subclass owns the rows
// and says how to search them.
class LotPickerDialog : public QDialog {
    Q_OBJECT
public:
    // The rows with their cursor on the grid's current row.
    const RecordSet& rows();

protected:
    enum class Close { Accepts, Rejects };  // what "ปิด" does

    LotPickerDialog(UiServices& ui, QWidget* parent);
    // Lays the window out over rows already searched once.
    void build(RecordSet& rows, QVector<GridColumn> columns, std::initializer_list<QCheckBox*> options,
               Close close);
    QString keyword() const;
    // Fills the rows for keyword() and the boxes.
    virtual void search() = 0;

private:
    void searchAgain();

    UiServices& ui_;
    RecordSet* rows_ = nullptr;
    QLineEdit* keyword_;
    RecordSetGrid* grid_ = nullptr;
};

}  // namespace orvane
