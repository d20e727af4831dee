/*
 * Shows the product settings in a searchable grid and drives a ProductConfig that owns the rows.
 * The grid is built over config_.items() and does not follow changes by itself, so a handler that
 * alters the rows reloads the grid afterwards. Editing and adding share one path, editItem, which
 * runs the edit dialog and then reads the list again. The buttons that touch the database go
 * through guarded, with the window's UiServices passed in.
 */
#include "stock/ui/ProductConfigForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"
#include "stock/ui/ProductConfigEditForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace orvane {

ProductConfigForm::ProductConfigForm(DataSource& local, DataSource* dw, qint64 departmentId, UiServices& ui,
                                     QWidget* parent)
    : QWidget(parent),
      local_(local),
      ui_(ui),
      config_(local, dw, departmentId, ui),
      search_(new QLineEdit(this)),
      replace_(new QCheckBox(QStringLiteral("นำมาทับข้อมูลเดิมอีกครั้ง"), this))
{
    setWindowTitle(QStringLiteral("กำหนดค่า"));
    // The window deletes itself when it closes, so it must be created with new and must not be
    // used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    replace_->setObjectName(QStringLiteral("ISReplace"));
    // Loaded before the grid is created, so the grid starts with rows. No search text is passed,
    // which matches the empty search box.
    config_.loadItems();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("กำหนดค่า"), this));
    auto* tabs = new QTabWidget(this);
    auto* tab = new QWidget(tabs);
    auto* tabLayout = new QVBoxLayout(tab);
    auto* shown = new QGroupBox(QStringLiteral("การแสดงผล"), tab);
    auto* shownRow = new QHBoxLayout(shown);
    auto* show = new QPushButton(QStringLiteral("แสดง"), shown);
    auto* link = new QPushButton(QStringLiteral("เชื่อมข้อมูลสินค้า รพ."), shown);
    shownRow->addWidget(new QLabel(QStringLiteral("ชื่อสินค้า"), shown));
    shownRow->addWidget(search_, 1);
    shownRow->addWidget(show);
    shownRow->addWidget(link);
    tabLayout->addWidget(shown);
    items_ = new RecordSetGrid(
        config_.items(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการสินค้า"), QStringLiteral("product_name")).width(50),
         GridColumn::field(QStringLiteral("Max"), QStringLiteral("item_max")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("Min"), QStringLiteral("item_min")).format(QStringLiteral(",0"))},
        tab);
    items_->setObjectName(QStringLiteral("items"));
    items_->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabLayout->addWidget(items_, 1);
    auto* buttons = new QHBoxLayout;
    auto* edit = new QPushButton(QStringLiteral("แก้ไข"), tab);
    auto* add = new QPushButton(QStringLiteral("เพิ่ม"), tab);
    auto* update = new QPushButton(QStringLiteral("อัพเดทรายการสินค้า"), tab);
    auto* close = new QPushButton(QStringLiteral("ปิด"), tab);
    buttons->addWidget(edit);
    buttons->addWidget(add);
    buttons->addWidget(update);
    buttons->addWidget(replace_);
    buttons->addStretch();
    buttons->addWidget(close);
    tabLayout->addLayout(buttons);
    tabs->addTab(tab, QStringLiteral("สินค้า"));
    layout->addWidget(tabs, 1);

    // Shared by the edit button and by activating a row. The row number is checked against the
    // record count because the grid may have no current row. The code is copied into a string
    // first, since editItem reloads the very rows it came from. An empty code is dropped here
    // because editItem would take it as a request for a new row.
    const auto editCurrent = [this] {
        const RecordSet& rows = config_.items();
        const int row = items_->currentRow();
        if (row < 0 || row >= rows.rowCount())
            return;
        const QString icode = rows.valueAt(row, rows.fieldIndex(u"icode")).toString();
        if (!icode.isEmpty())
            editItem(icode);
    };
    connect(show, &QPushButton::clicked, this, guarded(ui_, [this] { showList(); }));
    connect(edit, &QPushButton::clicked, this, guarded(ui_, editCurrent));
    connect(items_, &RecordSetGrid::rowActivated, this, guarded(ui_, editCurrent));
    // An empty code makes the edit dialog start a new settings row.
    connect(add, &QPushButton::clicked, this, guarded(ui_, [this] { editItem(QString()); }));
    // The replace box is read at the moment of the click, so its state then decides how this one
    // update treats existing data.
    connect(update, &QPushButton::clicked, this, guarded(ui_, [this] {
                config_.updateFromHis(replace_->isChecked());
                items_->reload();
            }));
    connect(link, &QPushButton::clicked, this, guarded(ui_, [this] { config_.linkToHis(); }));
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

// Applies the current search text. The records are loaded before the grid is told to reload,
// otherwise it would draw the previous result.
void ProductConfigForm::showList()
{
    config_.loadItems(search_->text());
    items_->reload();
}

// The dialog lives on the stack and exec() blocks until it closes. Its result is not examined: the
// list is read again after a cancel as well as after a save, with the search text still applied.
void ProductConfigForm::editItem(const QString& icode)
{
    ProductConfigEditForm editor(local_, ui_, icode, this);
    editor.exec();
    showList();
}

}  // namespace orvane
