#pragma once

#include "reports/ReportList.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;

namespace orvane {
class RecordSetGrid;
class UiServices;
}  // namespace orvane

namespace orvane::reports {

class ReportPrinting;

// The report list window: "Report Designer" over the local database (a
// child window of the main window), "Dw Report Designer" over the
// data-centre server (modal, module "คลังย่อย" only). The user finds a
// report by name and module and prints it through its print window.
class ReportForm : public QWidget {
    Q_OBJECT
public:
    // `ui` shows the errors of its actions and must outlive it.
    ReportForm(DataSource& source, UiServices& ui, bool online, QWidget* parent = nullptr);
    ~ReportForm() override;

    // Where "Print" goes: ShowReport, or DwShowReport online.
    void setPrinting(std::unique_ptr<ReportPrinting> printing);

    void search();
    // "Print": the print window of the selected report.
    void printSelected();
    ReportList& list() { return list_; }

private:
    ReportList list_;
    std::unique_ptr<ReportPrinting> printing_;
    QLineEdit* searchText_;
    QComboBox* module_;
    RecordSetGrid* grid_;
};

}  // namespace orvane::reports
