/*
 * Lets the user load a workbook and search for its numbers, leaving the work to the CheckCIDFound
 * member that owns the sheet's record set. Browsing only fills in the file name; the open button
 * reads the file and the find button adds the results to the memo. The grid is bound to that
 * record set and is replaced after each successful load.
 */
#include "exports/ui/CheckCIDFoundForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/RecordSetGrid.h"
#include "exports/XlsxReader.h"
#include "exports/ui/ExportButton.h"
#include "exports/ui/RecordSetColumns.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

CheckCIDFoundForm::CheckCIDFoundForm(DataSource& his, UiServices& ui, QWidget* parent)
    : QWidget(parent),
      ui_(ui),
      check_(his, ui),
      fileName_(new QLineEdit(this)),
      memo_(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("ตรวจสอบประชากร"));
    auto* box = new QGroupBox(QStringLiteral("Excel File"), this);
    auto* row = new QHBoxLayout(box);
    auto* browse = new QToolButton(box);
    browse->setText(QStringLiteral("..."));
    auto* open = makeExportButton(QStringLiteral("1.เปิดไฟล์"), box);
    auto* find = makeExportButton(QStringLiteral("2.ค้นหา CID"), box);
    row->addWidget(fileName_, 1);
    row->addWidget(browse);
    row->addWidget(open);
    row->addWidget(find);

    grid_ = new RecordSetGrid(check_.sheet(), {}, this);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(grid_);
    split->addWidget(memo_);
    split->setSizes({800, 300});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(split, 1);

    connect(browse, &QToolButton::clicked, this, [this] {
        const QString file =
            ui_.chooseFile(QStringLiteral("Excel File"), QStringLiteral("All files (*.xlsx)"), false);
        // An empty result keeps the name already in the box.
        if (!file.isEmpty())
            fileName_->setText(file);
    });
    connect(open, &QPushButton::clicked, this, guarded(ui_, [this] { openFile(); }));
    connect(find, &QPushButton::clicked, this, guarded(ui_, [this] { findCids(); }));
    resize(1100, 650);
}

void CheckCIDFoundForm::openFile()
{
    // A WorkbookError is caught here so that its QString message is shown; other exceptions go on
    // to the guarded wrapper around the click. Returning early leaves the current grid in place.
    try {
        check_.openFile(fileName_->text());
    } catch (const WorkbookError& error) {
        ui_.warning(error.message());
        return;
    }
    // The returned grid must be stored, because the next load replaces whichever one grid_ points
    // to.
    grid_ = replaceGrid(grid_, check_.sheet());
}

void CheckCIDFoundForm::findCids()
{
    // Results are appended, so those of earlier searches stay in the memo.
    for (const QString& number : check_.findCids())
        memo_->appendPlainText(number);
}

}  // namespace orvane
