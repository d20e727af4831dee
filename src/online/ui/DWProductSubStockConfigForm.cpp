/*
 * Builds the setup window's tabs over one DwProductSubStockConfig, which holds the data while the
 * grids display it. A button handler first changes config_ and then reloads the grid concerned, so
 * a change made without a reload stays unseen. Items are edited in a modal dialog and the list is
 * loaded again afterwards, whereas the code lists are edited in their grids and written by their
 * own save button. The constructor opens config_ before building any tab, because the tabs take
 * their record sets from it.
 */
#include "online/ui/DWProductSubStockConfigForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"
#include "online/ui/dwSubProductConfigEditForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace orvane {

using CodeList = DwProductSubStockConfig::CodeList;

// The widgets kept as members for later handlers are created partly here and partly in itemsTab()
// and codeTab(), so both must have run before a handler can fire. Since signals are delivered only
// once the window is in use, the connections can be made while the tabs are still being built.
DWProductSubStockConfigForm::DWProductSubStockConfigForm(DataSource& dw, DataSource& local,
                                                         const SessionState& session, UiServices& ui,
                                                         QWidget* parent)
    : QWidget(parent),
      dw_(dw),
      local_(local),
      ui_(ui),
      config_(dw, session, ui),
      department_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("DwProductSubStockConfigForm"));
    // Closing destroys the window, so it has to be created on the heap, and the caller must not
    // use its pointer after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Has to come first: the department names, the items, the code lists and the group source
    // names are all read from config_ below.
    config_.open();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("กำหนดค่า"), this));
    auto* shown = new QGroupBox(QStringLiteral("การแสดงผล"), this);
    auto* shownRow = new QHBoxLayout(shown);
    shownRow->addWidget(new QLabel(QStringLiteral("คลังย่อย"), this));
    department_->addItems(config_.departmentNames());
    shownRow->addWidget(department_, 1);
    shownRow->addStretch(2);
    layout->addWidget(shown);

    auto* tabs = new QTabWidget(this);
    tabs->addTab(itemsTab(), QStringLiteral("สินค้าที่มีใช้ในคลังย่อย"));
    tabs->addTab(
        codeTab(CodeList::Receivers,
                {GridColumn::field(QStringLiteral("รหัส"), QStringLiteral("ds_paysubto_code")).editable(),
                 GridColumn::field(QStringLiteral("ชื่อ"), QStringLiteral("name")).editable()}),
        QStringLiteral("รายชื่อหน่วยงานจ่ายออก"));
    tabs->addTab(
        codeTab(
            CodeList::Sources,
            {GridColumn::rowNumber(),
             GridColumn::field(QStringLiteral("รหัส"), QStringLiteral("ds_substockin_from_code")).editable(),
             GridColumn::field(QStringLiteral("ชื่อหน่วยงานรับเข้า"), QStringLiteral("name")).editable(),
             GridColumn::field(QStringLiteral("ประเภทรับเข้า"), QStringLiteral("ds_substockin_type_code"))
                 .editable()}),
        QStringLiteral("รายชื่อหน่วยงานรับเข้า"));

    // This row is built outside codeTab() because only the groups tab has it. It is passed as the
    // extra widget and ends up beside that tab's own buttons.
    auto* copyRow = new QWidget(this);
    auto* copyLayout = new QHBoxLayout(copyRow);
    auto* sourceDepartment = new QComboBox(copyRow);
    sourceDepartment->addItems(config_.groupSourceNames());
    auto* copy = new QPushButton(QStringLiteral("สำนาจาก"), copyRow);
    copyLayout->addWidget(sourceDepartment, 1);
    copyLayout->addWidget(copy);
    tabs->addTab(
        codeTab(CodeList::Groups,
                {GridColumn::field(QStringLiteral("รหัส"), QStringLiteral("sub_drugtype_code")).editable(),
                 GridColumn::field(QStringLiteral("ชื่อ"), QStringLiteral("name")).editable()},
                copyRow),
        QStringLiteral("กลุ่มสินค้า"));
    // The combo box can be captured by pointer because it lives inside the tab for as long as the
    // window does. Only the groups grid is reloaded, found through the slot that codeTab() filled
    // for that list.
    connect(copy, &QPushButton::clicked, this, guarded(ui_, [this, sourceDepartment] {
                config_.copyGroupsFrom(sourceDepartment->currentText());
                codeGrids_[int(CodeList::Groups)]->reload();
            }));
    layout->addWidget(tabs, 1);

    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

// Creates search_, items_ and overwrite_, which editItem() and the handlers here rely on. The
// caller puts the returned widget into the tab control, which takes ownership of it.
QWidget* DWProductSubStockConfigForm::itemsTab()
{
    auto* tab = new QGroupBox(QStringLiteral("สินค้าใน HOSxP"), this);
    auto* layout = new QVBoxLayout(tab);
    auto* searchRow = new QHBoxLayout;
    search_ = new QLineEdit(tab);
    auto* show = new QPushButton(QStringLiteral("แสดง"), tab);
    searchRow->addWidget(new QLabel(QStringLiteral("ชื่อสินค้า"), tab));
    searchRow->addWidget(search_, 1);
    searchRow->addWidget(show);
    layout->addLayout(searchRow);
    items_ = new RecordSetGrid(
        config_.items(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("คลังย่อย"), QStringLiteral("department_name")),
         GridColumn::field(QStringLiteral("รหัส"), QStringLiteral("icode")),
         GridColumn::iconWhenY(QStringLiteral("เปิดใช้งาน"), QStringLiteral("istatus")),
         GridColumn::field(QStringLiteral("รายการสินค้า"), QStringLiteral("display_name")).width(44),
         GridColumn::field(QStringLiteral("กลุ่ม"), QStringLiteral("group_name")),
         GridColumn::field(QStringLiteral("ประเภทงบประมาณ"), QStringLiteral("budget_name")),
         GridColumn::field(QStringLiteral("Max"), QStringLiteral("item_max")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("Min"), QStringLiteral("item_min")).format(QStringLiteral(",0"))},
        tab);
    items_->setObjectName(QStringLiteral("items"));
    // Cells are never typed into here; a change goes through the edit dialog, opened by the button
    // or by activating a row.
    items_->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(items_, 1);
    auto* buttons = new QHBoxLayout;
    auto* edit = new QPushButton(QStringLiteral("แก้ไข"), tab);
    auto* add = new QPushButton(QStringLiteral("เพิ่ม"), tab);
    auto* refresh = new QPushButton(QStringLiteral("อัพเดทสินค้าที่ใช้งาน"), tab);
    overwrite_ = new QCheckBox(QStringLiteral("นำมาทับข้อมูลเดิมอีกครั้ง"), tab);
    auto* strength = new QPushButton(QStringLiteral("อัพเดท Strength"), tab);
    // The buttons and the check box have different pointer types, and a braced list in a range
    // loop needs a single type, hence the casts to QWidget.
    for (QWidget* w :
         {static_cast<QWidget*>(edit), static_cast<QWidget*>(add), static_cast<QWidget*>(refresh),
          static_cast<QWidget*>(overwrite_), static_cast<QWidget*>(strength)})
        buttons->addWidget(w);
    buttons->addStretch();
    layout->addLayout(buttons);

    // Shared by the edit button and row activation. With no current row, or a row outside the
    // record set, nothing opens; the same goes for a row with a blank code. editItem() reads the
    // current row again for an existing item, so this check is also its precondition.
    const auto editCurrent = [this] {
        const RecordSet& rows = config_.items();
        const int row = items_->currentRow();
        if (row < 0 || row >= rows.rowCount())
            return;
        const QString icode = rows.valueAt(row, rows.fieldIndex(u"icode")).toString();
        if (!icode.isEmpty())
            editItem(icode, false);
    };
    // The search text is read at the click, not while typing, so the list stays as it is until the
    // button is pressed or an edit ends.
    connect(show, &QPushButton::clicked, this, guarded(ui_, [this] {
                config_.loadItems(search_->text());
                items_->reload();
            }));
    connect(edit, &QPushButton::clicked, this, guarded(ui_, editCurrent));
    connect(items_, &RecordSetGrid::rowActivated, this, guarded(ui_, editCurrent));
    // An empty code together with isNew marks a new item. canAdd() is asked first, and the dialog
    // is not created when it refuses.
    connect(add, &QPushButton::clicked, this, guarded(ui_, [this] {
                if (config_.canAdd())
                    editItem(QString(), true);
            }));
    // The check box is read at the time of the click and decides what is passed on for this one
    // run.
    connect(refresh, &QPushButton::clicked, this, guarded(ui_, [this] {
                config_.updateActiveProducts(overwrite_->isChecked());
                items_->reload();
            }));
    connect(strength, &QPushButton::clicked, this, guarded(ui_, [this] {
                config_.updateStrength();
                items_->reload();
            }));
    return tab;
}

// Builds one code list tab: the grid over config_'s record set for that list, the add and save
// buttons, and the optional extra widget. The list value is captured by the handlers, so each tab
// adds to and saves its own list only.
QWidget* DWProductSubStockConfigForm::codeTab(CodeList list, QVector<GridColumn> columns, QWidget* extra)
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    auto* grid = new RecordSetGrid(config_.codeList(list), std::move(columns), tab);
    // The grids are stored under the number of their list, so the tabs may be built in any order.
    // A list numbered 2 that comes first grows the vector to 3 and leaves slots 0 and 1 null until
    // their tabs are built.
    if (codeGrids_.size() <= int(list))
        codeGrids_.resize(int(list) + 1);
    codeGrids_[int(list)] = grid;
    layout->addWidget(grid, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("เพิ่มรายการ"), tab);
    auto* save = new QPushButton(QStringLiteral("บันทึกรายการ"), tab);
    buttons->addWidget(add);
    buttons->addWidget(save);
    if (extra) {
        // Moves the widget to this tab, which then owns it and deletes it.
        extra->setParent(tab);
        buttons->addWidget(extra, 1);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    // The new row is posted before the grid reloads, and the reload precedes the selection so that
    // the row exists in the view. With five rows afterwards, row 4 becomes current. Nothing is
    // saved here; that waits for the save button.
    connect(add, &QPushButton::clicked, this, guarded(ui_, [this, list, grid] {
                config_.appendCodeRow(list);
                config_.codeList(list).post();
                grid->reload();
                grid->setCurrentRow(config_.codeList(list).rowCount() - 1);
            }));
    connect(save, &QPushButton::clicked, this, guarded(ui_, [this, list, grid] {
                config_.saveCodeList(list);
                grid->reload();
            }));
    return tab;
}

// Runs the dialog modally and then refreshes the list whatever its outcome. For an existing item
// the grid's current row must still be that item, because its from_his value decides whether the
// code is locked.
void DWProductSubStockConfigForm::editItem(const QString& icode, bool isNew)
{
    dwSubProductConfigEditForm editor(dw_, local_, ui_, config_.departmentId(), icode, this);
    if (!isNew) {
        const RecordSet& rows = config_.items();
        const int row = items_->currentRow();
        editor.lockExisting(
            DwProductSubStockConfig::icodeLocked(rows.valueAt(row, rows.fieldIndex(u"from_his")).toString()));
    }
    editor.exec();
    // The reload uses whatever the search box holds now, including text typed but not yet applied
    // with the show button.
    config_.loadItems(search_->text());
    items_->reload();
    RecordSet& rows = config_.items();
    // Rows may have moved after the reload, so the item is found again by its code. A new item has
    // an empty code here and is not selected, and neither is one that the search text now
    // excludes.
    if (!icode.isEmpty() && rows.locate(u"icode", icode))
        items_->setCurrentRow(rows.position());
}

}  // namespace orvane
