/*
 * Arranges buttons, two grids and a log around one UpgradeStructure object, which does the actual
 * work. Clicks reach that object through guarded(), and its messages come back through a callback
 * to note(), which writes them into the memo. Choosing a row in the table list reads that table
 * into rows_ and puts a fresh grid in the splitter.
 */
#include "maintenance/ui/UpgradeStructureForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTextCursor>
#include <QVBoxLayout>

namespace orvane {

// memo_ is declared ahead of structure_ in the class and so is built first. The callback handed to
// structure_ ends in note(), which writes to memo_, so that order of members must stay.
UpgradeStructureForm::UpgradeStructureForm(DataSource& db, UiServices& ui,
                                           const DeploymentSettings& deployment, const QString& programName,
                                           const QString& workFolder, QWidget* parent)
    : QDialog(parent),
      memo_(new QPlainTextEdit(this)),
      structure_(db, ui, deployment, programName, workFolder, [this](const QString& line) { note(line); })
{
    setWindowTitle(QStringLiteral("Upgrade structure"));
    memo_->setReadOnly(true);
    // Runs before the grids are built, because list_ is given programTables() below. It is outside
    // guarded(), so an exception here leaves the constructor.
    structure_.open();

    auto* task = new QGroupBox(QStringLiteral("Task"), this);
    auto* taskLayout = new QVBoxLayout(task);
    upgrade_ = new QPushButton(QStringLiteral("Upgrade structure"), task);
    auto* exportStructure = new QPushButton(QStringLiteral("Export Structure"), task);
    auto* likeDs = new QPushButton(QStringLiteral("Table like DS"), task);
    auto* exportCds = new QPushButton(QStringLiteral("Export CDS"), task);
    auto* save = new QPushButton(QStringLiteral("บันทึก"), task);
    for (QPushButton* b : {upgrade_, exportStructure, likeDs, exportCds, save})
        taskLayout->addWidget(b);
    auto* scope = new QGroupBox(QStringLiteral("ส่งออกโครงสร้างตาราง"), task);
    auto* scopeLayout = new QVBoxLayout(scope);
    allTables_ = new QRadioButton(QStringLiteral("ทุกตาราง"), scope);
    auto* chosen = new QRadioButton(QStringLiteral("เฉพาะตารางที่เลือก"), scope);
    // Radio buttons with the same parent exclude each other, so asking allTables_ alone tells
    // which scope is set; this one needs no member.
    chosen->setChecked(true);
    scopeLayout->addWidget(allTables_);
    scopeLayout->addWidget(chosen);
    taskLayout->addWidget(scope);
    // The upgrade alters tables in place, under the other workstations' feet.
    auto* advice = new QLabel(QStringLiteral("ก่อนปรับโครงสร้าง: สำรองฐานข้อมูล (mysqldump) "
                                             "และให้เครื่องอื่นออกจากโปรแกรมก่อน"),
                              task);
    advice->setWordWrap(true);
    taskLayout->addWidget(advice);
    taskLayout->addStretch();

    list_ = new RecordSetGrid(
        structure_.programTables(),
        {GridColumn::field(QStringLiteral("table_name"), QStringLiteral("table_name")).editable()}, this);
    content_ = new RecordSetGrid(rows_, {}, this);
    auto* status = new QGroupBox(QStringLiteral("Status"), this);
    (new QVBoxLayout(status))->addWidget(memo_);

    grids_ = new QSplitter(Qt::Horizontal, this);
    grids_->addWidget(list_);
    grids_->addWidget(content_);
    grids_->setSizes({300, 600});
    auto* body = new QHBoxLayout;
    body->addWidget(task);
    body->addWidget(grids_, 1);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status, 1);
    bottom->addWidget(close, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral(" Upgrade structure"), this));
    layout->addLayout(body, 3);
    layout->addLayout(bottom, 1);
    resize(1000, 640);

    connect(upgrade_, &QPushButton::clicked, this, guarded(ui, [this] {
                upgrade_->setEnabled(false);
                // Enables the button again on every way out of the handler, an exception from
                // upgrade() included. The guard needs a name: an unnamed one would run at once,
                // before the upgrade.
                const auto enable = qScopeGuard([this] { upgrade_->setEnabled(true); });
                structure_.upgrade();
            }));
    connect(exportStructure, &QPushButton::clicked, this,
            guarded(ui, [this] { structure_.exportStructure(allTables_->isChecked()); }));
    connect(likeDs, &QPushButton::clicked, this, guarded(ui, [this] {
                structure_.tableLikeDs();
                // Reached only when tableLikeDs() returns normally; after an exception the list is
                // left as it was.
                list_->reload();
            }));
    connect(exportCds, &QPushButton::clicked, this,
            guarded(ui, [this] { structure_.exportCds(chosenTable()); }));
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] {
                structure_.save();
                list_->reload();
            }));
    connect(list_, &RecordSetGrid::currentRowChanged, this, [this](int row) { showRows(row); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void UpgradeStructureForm::note(const QString& line)
{
    // The newest line first.
    QTextCursor top(memo_->document());
    // A new cursor stands at the start of the document, so notes a, b, c read c, b, a from the
    // top. Read-only stops the user's typing, not edits made through a cursor.
    top.insertText(line + QLatin1Char('\n'));
}

QString UpgradeStructureForm::chosenTable() const
{
    // With no row chosen the result is an empty name, which showRows() and the CDS export pass on
    // as it is. The const_cast is there because programTables() hands out a mutable reference.
    const int row = list_->currentRow();
    RecordSet& tables = const_cast<UpgradeStructure&>(structure_).programTables();
    return row < 0 ? QString() : tables.valueAt(row, tables.requireField(u"table_name")).toString();
}

// The row argument is not used: chosenTable() asks the list for its current row.
void UpgradeStructureForm::showRows(int)
{
    // A table that cannot be read shows nothing.
    try {
        rows_ = structure_.tableRows(chosenTable());
    } catch (const std::exception&) {
        rows_ = RecordSet();
    }
    // The columns are the chosen table's: a new grid.
    QVector<GridColumn> columns;
    for (const FieldDef& field : rows_.fields())
        columns.push_back(GridColumn::field(field.name, field.name));
    auto* grid = new RecordSetGrid(rows_, columns);
    // replaceWidget() gives the new grid to the splitter and returns the old one without a parent,
    // so it has to be deleted here. Index 1 is the place to the right of the table list. The new
    // grid is made without a parent because a widget already in the splitter would not be swapped
    // in.
    delete grids_->replaceWidget(1, grid);
    content_ = grid;
}

}  // namespace orvane
