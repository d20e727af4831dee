#pragma once

#include "exports/PttypeCheck.h"

#include <QDialog>

class QSplitter;

namespace orvane {

class RecordSetGrid;

// The patient-right check "ตรวจสอบสิทธิ์" (modal): the unit's pttype and
// provis_instype beside the hospital's, the rows that differ marked.
class pttypeForm : public QDialog {
    Q_OBJECT
public:
    pttypeForm(DataSource& local, UiServices& ui, PttypeCheck::Connect connect, QWidget* parent = nullptr);

    PttypeCheck& check() { return check_; }
    void refresh();

private:
    // A titled box holding a grid, side by side in `split`.
    RecordSetGrid* addGrid(QSplitter* split, const QString& title, RecordSet& rows);

    UiServices& ui_;
    PttypeCheck check_;
    RecordSetGrid* hospitalPttype_;
    RecordSetGrid* unitPttype_;
    RecordSetGrid* hospitalInstype_;
    RecordSetGrid* unitInstype_;
};

}  // namespace orvane
