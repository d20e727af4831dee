/*
 * Shows a record set in a table view and keeps the table's current row and the record set's cursor
 * in step. A selection change moves the cursor, and a model reset puts the selection back on the
 * cursor's row. Column widths are fitted at construction and again after each reset, so widths set
 * from outside last until the next one. A double click on a read-only cell, or Enter on the table,
 * is reported as rowActivated.
 */
#include "core/ui/RecordSetGrid.h"

#include "core/data/RecordSet.h"
#include "core/ui/GridDelegate.h"
#include "core/ui/GridFooter.h"
#include "core/ui/GridModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

RecordSetGrid::RecordSetGrid(RecordSet& records, QVector<GridColumn> columns, QWidget* parent)
    : QWidget(parent), model_(new GridModel(records, std::move(columns), this)), view_(new QTableView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_, 1);

    view_->setModel(model_);
    view_->setItemDelegate(new GridDelegate(*model_, view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setAlternatingRowColors(true);
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 10);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setMinimumHeight(view_->fontMetrics().height() + 12);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->installEventFilter(this);

    // The columns parameter was moved into the model above, so the declarations are read back from
    // there.
    const auto& declared = model_->columns();
    for (int column = 0; column < declared.size(); ++column)
        view_->setColumnHidden(column, declared[column].isHidden);
    if (std::any_of(declared.begin(), declared.end(), [](const GridColumn& c) { return c.hasFooterSum; })) {
        footer_ = new GridFooter(*view_, *model_, this);
        layout->addWidget(footer_);
    }

    // On an editable cell a double click already starts the editor, so it doesn't activate the row
    // as well.
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!(model_->flags(index) & Qt::ItemIsEditable))
            emit rowActivated(index.row());
    });
    // Connected after setModel(), so the view has handled the reset before a row is chosen. The
    // cursor may lie outside the new rows: with 5 rows, position 7 becomes row 4 and -1 becomes
    // row 0. With no rows the cursor is left alone.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        fitColumns();
        if (model_->rowCount() > 0)
            setCurrentRow(std::clamp(model_->records().position(), 0, model_->rowCount() - 1));
    });
    // setModel() creates the selection model, so this must come after it. When a reset selects the
    // row the cursor is already on, the comparison avoids a needless moveTo(), but
    // currentRowChanged is still emitted.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid())
                    return;
                if (model_->records().position() != current.row())
                    model_->records().moveTo(current.row());
                emit currentRowChanged(current.row());
            });
    fitColumns();
}

void RecordSetGrid::reload()
{
    model_->reload();
    if (footer_)
        footer_->update();
}

int RecordSetGrid::currentRow() const
{
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void RecordSetGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    // Takes the first visible column, so that the current cell isn't a hidden one: with columns 0
    // and 1 hidden it is column 2. Rows out of range were ignored above.
    int column = 0;
    while (column < model_->columnCount() - 1 && view_->isColumnHidden(column))
        ++column;
    view_->setCurrentIndex(model_->index(row, column));
}

void RecordSetGrid::fitColumns()
{
    const QFontMetrics metrics = view_->fontMetrics();
    const int maxWidth = metrics.averageCharWidth() * 60;
    for (int column = 0; column < model_->columnCount(); ++column) {
        const GridColumn& c = model_->column(column);
        const int captionWidth = view_->horizontalHeader()->fontMetrics().horizontalAdvance(c.caption) + 24;
        // A declared width is honoured without measuring the data, but never cuts the caption.
        // With an average character of 7 pixels, widthChars 10 gives 7 * 10 + 12 = 82; a caption
        // needing 90 makes it 90.
        if (c.widthChars > 0) {
            view_->setColumnWidth(column,
                                  std::max(captionWidth, metrics.averageCharWidth() * c.widthChars + 12));
            continue;
        }
        view_->resizeColumnToContents(column);
        // The measured width leaves Thai text (vowels above and below, tone
        // marks) touching the cell's border: a little room on top of it.
        view_->setColumnWidth(column, std::clamp(view_->columnWidth(column) + 8, captionWidth, maxWidth));
    }
}

bool RecordSetGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Covers both the main Enter key and the keypad's. Returning true keeps the key from the
        // table itself; without a current row the key passes on as usual.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && currentRow() >= 0) {
            emit rowActivated(currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace orvane
