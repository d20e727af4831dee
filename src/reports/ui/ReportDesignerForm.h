#pragma once

#include "reports/ReportDesignerEditor.h"

#include <QDialog>
#include <QStyle>

#include <functional>

#include <memory>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTableWidget;
class QTextEdit;

namespace orvane {
class RecordSetGrid;
}

namespace orvane::reports {

class ReportPrinting;

// "Report Designer" over the local `reporttemplate`, or "Dw Report Designer"
// (online) over the data-centre server's: one window, told which source it
// works on. The report list with its search on the left, the chosen
// report's SQL, parameter entries and results on the right; "Design "
// opens the layout designer. Modal; the source and ui must outlive it.
class ReportDesignerForm : public QDialog {
    Q_OBJECT
public:
    ReportDesignerForm(DataSource& source, UiServices& ui, QDir clientFolder, QDir workFolder, bool online,
                       QWidget* parent = nullptr);
    ~ReportDesignerForm() override;

    // The print path of "Print" and the preview: by default on the
    // designer's source alone with a script host of its own; the client
    // gives its workspace's (its script host and local database).
    void setPrinting(std::unique_ptr<ReportPrinting> printing);

    ReportDesignerEditor& editor() { return editor_; }
    // Fills the search field (the "CUSTOM-DS-%" of "Dw Report Designer").
    void setSearchText(const QString& text);
    void search();
    // Chooses a report as a click in the list does.
    void chooseReport(const QString& name);
    // "Design ", with `designer` shown modally (replaceable for a look at it).
    void design();
    QTextEdit* sqlEditor() const { return sql_; }
    QPushButton* addParameterButton() const { return addParam_; }
    QPushButton* saveButton() const { return save_; }
    QTableWidget* parameterList() const { return params_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildReportList(bool online, QWidget* parent);
    QWidget* buildDetail(bool online, QWidget* parent);
    QWidget* buildSqlArea(QWidget* parent);
    void connectEditing();
    // A button with an icon on `row`, its click running `action` guarded.
    QPushButton* addButton(QBoxLayout* row, QStyle::StandardPixmap icon, const QString& text,
                           std::function<void()> action);
    void reloadReports();
    void showParameters();
    void recolour();
    void viewResult();
    void addReport();
    void importReport();
    void removeReport();
    void exportReport();
    void printReport();
    void saveReport();
    void preview();

    DataSource& source_;
    UiServices& ui_;
    QDir work_;
    ReportDesignerEditor editor_;
    RecordSet list_;
    RecordSet result_;
    bool recolouring_ = false;
    QLineEdit* searchText_;
    QComboBox* moduleFilter_ = nullptr;
    QCheckBox* all_ = nullptr;
    RecordSetGrid* reportGrid_ = nullptr;
    QWidget* reportBox_;
    QLineEdit* fileName_;
    QLineEdit* module_;
    QPushButton* save_;
    QPushButton* addParam_;
    QTableWidget* params_;
    QTextEdit* sql_;
    QSplitter* lower_;
    RecordSetGrid* resultGrid_ = nullptr;
    QStatusBar* status_;
    std::unique_ptr<ReportPrinting> printing_;
};

}  // namespace orvane::reports
