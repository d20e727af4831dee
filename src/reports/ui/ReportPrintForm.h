#pragma once

#include "reports/StoredReportPrinter.h"

#include <QDialog>

class QTreeWidget;
class QPushButton;

namespace orvane::reports {

// The print window "Prepare to Print Report" (online: the data-centre
// header): the parameter entries of one report with their values, which the
// user may edit, and "Print", which prints with the values shown. The window
// stays open after printing. The printer must outlive the window.
class ReportPrintForm : public QDialog {
    Q_OBJECT
public:
    ReportPrintForm(StoredReportPrinter& printer, bool online, QWidget* parent = nullptr);

    // PrepareReport (PreviewReport does the same): fills the list; throws
    // ReportError for an unknown report.
    void prepareReport(const QString& name);
    void previewReport(const QString& name) { prepareReport(name); }

private:
    void printClicked();

    StoredReportPrinter& printer_;
    PrintWindowState window_;
    QTreeWidget* paramView_;
    QPushButton* print_;
};

}  // namespace orvane::reports
