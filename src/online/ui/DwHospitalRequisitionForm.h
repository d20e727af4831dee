#pragma once

#include "online/DwHospitalRequisition.h"

#include <QWidget>

class QLabel;

namespace orvane {

class RecordSetGrid;
class ScriptRunner;

// The hospital store's window for the units' requisitions (a maximised child
// window) over a DwHospitalRequisition: the pending requisitions, what the
// chosen one asks for with its shortages, the proposed issue lots (quantities
// editable), and the buttons that accept, issue and print the delivery form.
class DwHospitalRequisitionForm : public QWidget {
    Q_OBJECT
public:
    struct Links {
        DataSource* dw = nullptr;     // the data-centre source
        DataSource* local = nullptr;  // the workstation's database (for printing)
        SessionState* session = nullptr;
        UiServices* ui = nullptr;
        ScriptRunner* scriptHost = nullptr;
    };

    explicit DwHospitalRequisitionForm(Links links, QWidget* parent = nullptr);

    DwHospitalRequisition& desk() { return desk_; }

private:
    void showPending();
    void choose();
    void refreshShortages();
    void issue();
    void print(qint64 stockoutId);
    qint64 currentId();

    Links links_;
    DwHospitalRequisition desk_;
    RecordSetGrid* requisitions_;
    RecordSetGrid* asked_;
    RecordSetGrid* proposal_;
    QLabel* shortages_;
    qint64 lastIssue_ = 0;
};

}  // namespace orvane
