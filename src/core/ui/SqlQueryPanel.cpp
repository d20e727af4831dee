/*
 * Offers a statement editor with a table picker, a row of buttons and a grid of the latest result.
 * RUN passes the editor's text to the borrowed SqlQuery, and showResult() then rebuilds the grid
 * for the new set of fields. The grid is bound to the query's own result, not to a snapshot held
 * by the panel, so code that replaces the result must call showResult() afterwards. Windows using
 * the panel extend it through addButton(), addSaveAndOpen() and addTables().
 */
#include "core/ui/SqlQueryPanel.h"

#include "core/app/SqlQuery.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/GridModel.h"
#include "core/ui/RecordSetGrid.h"
#include "core/util/BusyGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

#include <algorithm>

namespace orvane {

namespace {

// Makes one column per field, in field order. Plain columns are left as declared; Typed ones can
// be edited, with a check box for booleans and a typed editor for the rest, except pictures, which
// aren't made editable.
QVector<GridColumn> columnsOf(const RecordSet& result, SqlQueryPanel::Columns kind)
{
    QVector<GridColumn> columns;
    for (const FieldDef& field : result.fields()) {
        if (kind == SqlQueryPanel::Columns::Plain) {
            columns << GridColumn::field(field.name, field.name);
            continue;
        }
        switch (field.type) {
            case FieldType::Boolean:
                columns << GridColumn::check(field.name, field.name).editable();
                break;
            case FieldType::Binary:
                columns << GridColumn::picture(field.name, field.name);
                break;
            default:
                columns << GridColumn::field(field.name, field.name).editable().typedEditor();
        }
    }
    return columns;
}

}  // namespace

SqlQueryPanel::SqlQueryPanel(SqlQuery& query, UiServices& ui, Columns columns, QWidget* parent)
    : QWidget(parent),
      query_(query),
      ui_(ui),
      columns_(columns),
      topRow_(new QHBoxLayout),
      buttonRow_(new QHBoxLayout),
      tables_(new QComboBox(this)),
      editor_(new QPlainTextEdit(this)),
      autoLimit_(new QCheckBox(QStringLiteral("Auto Add Limit"), this)),
      gridArea_(new QVBoxLayout)
{
    auto* layout = new QVBoxLayout(this);
    topRow_->addWidget(new QLabel(QStringLiteral("Table"), this));
    tables_->setMinimumContentsLength(30);
    tables_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    topRow_->addWidget(tables_);
    topRow_->addStretch(1);
    layout->addLayout(topRow_);

    editor_->setMinimumHeight(editor_->fontMetrics().lineSpacing() * 6);
    layout->addWidget(editor_);

    autoLimit_->setChecked(true);
    buttonRow_->addWidget(autoLimit_);
    addButton(QStringLiteral("RUN"), [this] { run(); });
    layout->addLayout(buttonRow_);
    layout->addLayout(gridArea_, 1);
    // Puts up a grid for whatever the query holds now, so grid_ is set from the start.
    showResult();

    // textActivated fires on the user's choice only, so filling the list in addTables() doesn't
    // overwrite the editor.
    connect(tables_, &QComboBox::textActivated, this,
            [this](const QString& table) { editor_->setPlainText(SqlQuery::tableStatement(table)); });
}

void SqlQueryPanel::addButton(const QString& caption, const std::function<void()>& action)
{
    auto* button = new QPushButton(caption, this);
    buttonRow_->addWidget(button);
    connect(button, &QPushButton::clicked, this, guarded(ui_, action));
}

void SqlQueryPanel::addSaveAndOpen()
{
    addButton(QStringLiteral("SAVE"), [this] { query_.save(); });
    addButton(QStringLiteral("OPEN"), [this] {
        // When open() returns false, the current grid is kept.
        if (query_.open())
            showResult();
    });
}

void SqlQueryPanel::addTables(const QStringList& tables)
{
    tables_->addItems(tables);
    // Adding items to an empty combo box selects the first one; -1 clears that, so no table
    // appears chosen.
    tables_->setCurrentIndex(-1);
}

void SqlQueryPanel::run()
{
    BusyGuard busy(ui_);
    QString statement = editor_->toPlainText();
    // The editor shows the limit RUN added, also when the statement fails.
    const auto showSent = qScopeGuard([&] {
        // The text is replaced only if run() changed it, since setPlainText() resets the cursor
        // and the undo history. Declared after busy, this guard runs first on leaving, while the
        // busy state still holds.
        if (statement != editor_->toPlainText())
            editor_->setPlainText(statement);
    });
    // A false return leaves the previous grid in place.
    if (query_.run(statement, autoLimit_->isChecked()))
        showResult();
}

void SqlQueryPanel::showResult()
{
    delete grid_;
    grid_ = new RecordSetGrid(query_.result(), columnsOf(query_.result(), columns_), this);
    gridArea_->addWidget(grid_);
    QTableView* view = grid_->view();
    // RecordSetGrid stretches its last column; turned off here so that the width limits below hold
    // for that column as well.
    view->horizontalHeader()->setStretchLastSection(false);
    // The else belongs to the inner if. A column of 240 pixels becomes 175, one of 12 becomes 30,
    // and anything from 30 to 200 stays as fitted. Plain columns keep their fitted widths.
    if (columns_ == Columns::Typed)
        for (int column = 0; column < grid_->model()->columnCount(); ++column)
            if (view->columnWidth(column) > 200)
                view->setColumnWidth(column, 175);
            else if (view->columnWidth(column) < 30)
                view->setColumnWidth(column, 30);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid is new for each result, so its menu is connected again each time. The menu is
    // filled afresh by gridMenu_ on each request, and none appears while gridMenu_ is unset.
    connect(view, &QTableView::customContextMenuRequested, this, [this, view](const QPoint& at) {
        if (!gridMenu_)
            return;
        QMenu menu(this);
        gridMenu_(menu);
        // A table view reports the position relative to its viewport; mapping from the view itself
        // would be off by the header's height.
        menu.exec(view->viewport()->mapToGlobal(at));
    });
}

}  // namespace orvane
