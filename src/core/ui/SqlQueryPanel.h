#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class RecordSetGrid;
class SqlQuery;
class UiServices;

// The "Query" page of the SQL windows: the table combo, the statement
// editor, "Auto Add Limit", RUN / SAVE / OPEN and the result grid, whose
// columns are made anew for every result. The SqlQuery and the UiServices
// must outlive the panel.
class SqlQueryPanel : public QWidget {
    Q_OBJECT
public:
    enum class Columns {
        Typed,  // editors by field type, widths kept between 30 and 175 pixels
        Plain   // one column per field as it comes
    };

    SqlQueryPanel(SqlQuery& query, UiServices& ui, Columns columns, QWidget* parent = nullptr);

    // The row of the table combo, for windows that put more in front of it.
    QHBoxLayout* topRow() const { return topRow_; }
    // The row of the buttons, for windows that add their own.
    QHBoxLayout* buttonRow() const { return buttonRow_; }
    QComboBox* tableBox() const { return tables_; }
    QPlainTextEdit* editor() const { return editor_; }
    QCheckBox* autoLimit() const { return autoLimit_; }
    RecordSetGrid* grid() const { return grid_; }
    // Entries of the grid's pop-up menu; none by default.
    void setGridMenu(std::function<void(QMenu&)> fill) { gridMenu_ = std::move(fill); }

    // A button at the end of the button row; its action runs guarded.
    void addButton(const QString& caption, const std::function<void()>& action);
    // SAVE and OPEN of the result as a record packet file.
    void addSaveAndOpen();

    void addTables(const QStringList& tables);
    void run();
    // Shows the query's result in a new grid.
    void showResult();

private:
    SqlQuery& query_;
    UiServices& ui_;
    Columns columns_;
    QHBoxLayout* topRow_;
    QHBoxLayout* buttonRow_;
    QComboBox* tables_;
    QPlainTextEdit* editor_;
    QCheckBox* autoLimit_;
    QVBoxLayout* gridArea_;
    RecordSetGrid* grid_ = nullptr;
    std::function<void(QMenu&)> gridMenu_;
};

}  // namespace orvane
