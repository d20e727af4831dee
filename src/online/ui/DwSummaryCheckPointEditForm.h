#pragma once

#include "core/util/UiServices.h"
#include "online/DwSummaryCheckPointEditor.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;

namespace orvane {

class RecordSetGrid;

// The month summary window: computes one unit's month (or one item of it)
// about a second after it opens, saves it and closes by itself. While it
// works it shows a moving progress bar, the step, the item and a log over the
// grid of lines. F4 keeps it open after the computation and shows the
// maintenance panel: the lines' raw grid, each step's button, save, delete and
// the "Lock" box (holders of "ADMIN" only).
//
// Opening runs the editor's open(), so the constructor throws what it throws
// (UserError for a busy, locked or wrongly named month).
class DwSummaryCheckPointEditForm : public QDialog, private SummaryProgress {
    Q_OBJECT
public:
    DwSummaryCheckPointEditForm(DataSource& dw, DataSource& local, UiServices& ui, QString staff,
                                bool isAdmin, const MonthSummaryRequest& request, const QString& passedCode,
                                QWidget* parent = nullptr);

    DwSummaryCheckPointEditor& editor() { return editor_; }
    // The recalculation the timer starts: "Recal", save, and close unless the
    // maintenance panel is open.
    void recalculateAndSave();
    // What F4 does.
    void showMaintenance();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void status(const QString& text) override;
    void item(const QString& text) override;
    void log(const QString& text) override;
    void step(int done, int total) override;
    void runStep(void (MonthSummary::*stepOf)());
    void showLines();

    UiServices& ui_;
    QString staff_;
    DwSummaryCheckPointEditor editor_;
    RecordSet lines_;
    QProgressBar* progress_;
    QLabel* status_;
    QLabel* item_;
    QListWidget* log_;
    RecordSetGrid* grid_;
    RecordSetGrid* rawGrid_;
    QWidget* maintenance_;
    QCheckBox* lock_;
    bool keepOpen_ = false;  // F4 was pressed
};

}  // namespace orvane
