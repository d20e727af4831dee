/*
 * Lets the user find a stored script, edit it, run it and export what it returns. search() fills
 * the list from ScriptCenter, picking a row loads its text into the editor, and RUN and EXEC send
 * the editor's text, not the stored one. Both then call showResult(), which takes the result into
 * shown_ and builds a new grid over it. The grid, its delegate and the export all work on shown_,
 * so the old grid has to go before shown_ is replaced.
 */
#include "core/ui/ScriptCenterForm.h"

#include "core/data/TableFile.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"
#include "core/util/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>

#include <limits>

namespace orvane {

namespace {

// Editors of the result grid, one kind per field type.
class ResultDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference only: the record set must outlive the delegate. Model columns are used
    // directly as field indexes, so the grid needs one column per field, in field order.
    ResultDelegate(const RecordSet& rows, QObject* parent) : QStyledItemDelegate(parent), rows_(rows) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        using Editor = ScriptCenter::Editor;
        switch (ScriptCenter::editorFor(rows_.field(index.column()).type)) {
            case Editor::Spin: {
                auto* spin = new QSpinBox(parent);
                // A QSpinBox runs from 0 to 99 by default and would clamp larger or negative
                // values as soon as the editor opened.
                spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
                return spin;
            }
            case Editor::Check:
                return new QCheckBox(parent);
            case Editor::Currency: {
                auto* money = new QDoubleSpinBox(parent);
                // Widened for the same reason as the integer editor: the default stops at 99.99.
                money->setRange(-1e15, 1e15);
                money->setDecimals(2);
                money->setGroupSeparatorShown(true);
                return money;
            }
            case Editor::Date:
                return new QDateEdit(parent);
            case Editor::Time:
                return new QTimeEdit(parent);
            case Editor::DateTime:
                return new QDateTimeEdit(parent);
            // Pictures are shown, not edited: the "editor" is a label filled here once. Data that
            // doesn't load as JPEG leaves the pixmap null and the label blank.
            case Editor::Picture: {
                auto* picture = new QLabel(parent);
                QPixmap pixmap;
                pixmap.loadFromData(rows_.valueAt(index.row(), index.column()).toByteArray(), "JPEG");
                picture->setPixmap(pixmap);
                return picture;
            }
            case Editor::Memo:
                return new QPlainTextEdit(parent);
            case Editor::Text:
                // Plain text leaves the switch and gets Qt's standard editor for the value's type.
                break;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The label got its pixmap in createEditor(), so there is nothing to load; setModelData()
        // skips it too, which keeps the picture's bytes from being overwritten.
        if (qobject_cast<QLabel*>(editor))
            return;
        if (auto* check = qobject_cast<QCheckBox*>(editor)) {
            // Taken straight from the record set; a null value shows as unchecked.
            check->setChecked(rows_.valueAt(index.row(), index.column()).toBool());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (qobject_cast<QLabel*>(editor))
            return;
        if (auto* check = qobject_cast<QCheckBox*>(editor)) {
            // The write goes through the model, as rows_ is read-only here.
            model->setData(index, check->isChecked());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    const RecordSet& rows_;
};

}  // namespace

// Builds the script list on the left and the editor with its result area on the right, then
// connects them. The result area starts empty: no grid exists until the first RUN or EXEC
// succeeds.
ScriptCenterForm::ScriptCenterForm(DataSource& local, DataSource* library, UiServices& ui, QWidget* parent)
    : QWidget(parent), ui_(ui), centre_(local, library, ui)
{
    setWindowTitle(QStringLiteral("ScriptCenterForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("Script Center"), this));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(splitter);
    auto* leftBox = new QVBoxLayout(left);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(new QLabel(QStringLiteral("กลุ่ม"), left));
    reportGroup_ = new QComboBox(left);
    reportGroup_->setObjectName(QStringLiteral("ReportGroup"));
    // Editable, so a group that isn't in the list can be typed; search() uses the text, not the
    // chosen index.
    reportGroup_->setEditable(true);
    reportGroup_->addItems(centre_.groups());
    groupRow->addWidget(reportGroup_, 1);
    auto* find = new QPushButton(QStringLiteral("ค้นหา"), left);
    find->setObjectName(QStringLiteral("cxButton3"));
    groupRow->addWidget(find);
    leftBox->addLayout(groupRow);
    list_ = new QListWidget(left);
    leftBox->addWidget(new QLabel(QStringLiteral("ชุดคำสั่ง"), left));
    leftBox->addWidget(list_, 1);
    auto* editRow = new QHBoxLayout;
    for (const char* caption : {"เพิ่ม", "ลบ"}) {
        auto* disabled = new QPushButton(QString::fromUtf8(caption), left);
        disabled->setEnabled(false);
        editRow->addWidget(disabled);
    }
    leftBox->addLayout(editRow);

    auto* right = new QWidget(splitter);
    auto* rightBox = new QVBoxLayout(right);
    cxMemo1_ = new QPlainTextEdit(right);
    cxMemo1_->setObjectName(QStringLiteral("cxMemo1"));
    rightBox->addWidget(cxMemo1_, 1);
    auto* buttons = new QHBoxLayout;
    auto* run = new QPushButton(QStringLiteral("RUN"), right);
    auto* exec = new QPushButton(QStringLiteral("EXEC"), right);
    auto* excel = new QPushButton(QStringLiteral("Excel Export"), right);
    buttons->addWidget(run);
    buttons->addWidget(exec);
    buttons->addWidget(excel);
    buttons->addStretch();
    rightBox->addLayout(buttons);
    resultBox_ = new QVBoxLayout;
    rightBox->addLayout(resultBox_, 2);
    // Index 1 is the right pane, the second child created on the splitter. The left one keeps
    // factor 0, so extra width goes to the editor and the result.
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);

    connect(find, &QPushButton::clicked, this, guarded(ui_, [this] { search(); }));
    // The row is -1 when no item is current, and scriptText() is called with that too.
    connect(list_, &QListWidget::currentRowChanged, this,
            [this](int row) { cxMemo1_->setPlainText(centre_.scriptText(row)); });
    // If run() throws, showResult() is skipped and the previous result stays on screen; the same
    // holds for EXEC.
    connect(run, &QPushButton::clicked, this, guarded(ui_, [this] {
                centre_.run(cxMemo1_->toPlainText());
                showResult();
            }));
    connect(exec, &QPushButton::clicked, this, guarded(ui_, [this] {
                centre_.exec(cxMemo1_->toPlainText());
                showResult();
            }));
    connect(excel, &QPushButton::clicked, this, guarded(ui_, [this] { exportExcel(); }));
}

void ScriptCenterForm::search()
{
    const RecordSet& scripts = centre_.findScripts(reportGroup_->currentText());
    list_->clear();
    // Items are added in record order because the list row is later handed to scriptText() to name
    // the script. Column 1 supplies the text shown.
    for (int row = 0; row < scripts.rowCount(); ++row)
        list_->addItem(scripts.valueAt(row, 1).toString());
}

void ScriptCenterForm::showResult()
{
    // The old grid's model and delegate refer to shown_, so they are destroyed before it is
    // assigned. On the first result grid_ is null and the delete does nothing.
    delete grid_;
    shown_ = centre_.result();
    QVector<GridColumn> columns;
    for (const FieldDef& field : shown_.fields()) {
        GridColumn column = GridColumn::field(field.name, field.name);
        // Without this the cells would be read-only, no editor of ResultDelegate would open, and a
        // double click would activate the row instead.
        column.isEditable = true;
        columns << column;
    }
    grid_ = new RecordSetGrid(shown_, columns, this);
    // Replaces the delegate RecordSetGrid installed. The view doesn't own delegates, so grid_ is
    // made its parent and frees it.
    grid_->view()->setItemDelegate(new ResultDelegate(shown_, grid_));
    QHeaderView* header = grid_->view()->horizontalHeader();
    // Runs after the grid's constructor has fitted the columns, which would otherwise overwrite
    // these widths.
    for (int c = 0; c < header->count(); ++c)
        header->resizeSection(c, ScriptCenter::clampedColumnWidth(header->sectionSize(c)));
    resultBox_->addWidget(grid_);
}

void ScriptCenterForm::exportExcel()
{
    const QString path =
        ui_.chooseFile(QStringLiteral("Excel Export"), QStringLiteral("Excel (*.xlsx *.xls)"), true);
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    TableFile::writeWorkbook(path, shown_, TableFile::fieldColumns(shown_));
}

}  // namespace orvane
