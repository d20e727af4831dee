#pragma once

#include "exports/SksExport.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orvane {

class BuddhistDateEdit;
class RecordSetGrid;

// The inpatient claim window "ส่งออก" (a maximised child window; closing it
// only minimises it, so the typed admission and the log stay): an
// admission, its PPA reply, the rows of its claim document by tab, the log
// of the documents written, "Export" and "แสดงค่า".
class sksExportForm : public QWidget {
    Q_OBJECT
public:
    sksExportForm(DataSource& his, const SessionState& session, UiServices& ui, QDir clientFolder,
                  QWidget* parent = nullptr);

    SksExport& exporter() { return exporter_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildPatientBox();
    QWidget* buildPpaBox();
    QWidget* buildTabs();
    void showAdmission();
    void takePpaFields();
    void showValues();
    void exportDocument();

    UiServices& ui_;
    SksExport exporter_;
    QLineEdit* an_;
    QLabel* name_;
    QLabel* admit_;
    QLabel* discharge_;
    QLineEdit* ppaCode_;
    BuddhistDateEdit* ppaDateTime_;
    RecordSetGrid* ipadt_;
    RecordSetGrid* ipdxop_;
    RecordSetGrid* invoices_;
    RecordSetGrid* items_;
    QPlainTextEdit* log_;
};

}  // namespace orvane
