/*
 * Puts three tabs over one DwDrug4PCU: the hospital's item list, its drug usages and the pairing
 * of codes. A button lets the list object do its work first and then refreshes what is on screen.
 * The hospital grid has fixed columns and is only reloaded, while the usage and match grids are
 * deleted and made anew, because their columns or lookups depend on what was read. The status line
 * and the hospital grid are refreshed together by showStatus(), also after work on the match tab.
 */
#include "online/ui/DwDrug4PCUForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/GridLookupDelegate.h"
#include "core/ui/GridModel.h"
#include "core/ui/RecordSetGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The button starts without a parent and gets one when its row is added to the page's layout. It
// is also the context of its own connection, which therefore ends with it.
QPushButton* addButton(QBoxLayout* row, const QString& caption, UiServices& ui,
                       const std::function<void()>& action)
{
    auto* button = new QPushButton(caption);
    row->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, button, guarded(ui, action));
    return button;
}

// Every field of a result as it comes (the usage tab shows whatever the
// hospital's table holds).
QVector<GridColumn> allFields(const RecordSet& rows)
{
    // Each field name serves as both caption and key: a table with fields a and b gives two
    // columns headed a and b. A result without fields gives no columns.
    QVector<GridColumn> columns;
    for (const FieldDef& field : rows.fields())
        columns << GridColumn::field(field.name, field.name);
    return columns;
}

}  // namespace

DwDrug4PCUForm::DwDrug4PCUForm(DataSource& dw, DataSource& local, SessionState& session, UiServices& ui,
                               std::function<void()> reconnect, QWidget* parent)
    : QWidget(parent), ui_(ui), list_(dw, local, session, ui, std::move(reconnect))
{
    setWindowTitle(QStringLiteral("จัดการรายการสินค้า"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("จัดการรายการสินค้า"), this));
    auto* tabs = new QTabWidget(this);
    // status_ is still null while the tabs are built, so the three builders must not call
    // showStatus().
    tabs->addTab(makeHospitalTab(), QStringLiteral("นำเข้ายาจาก รพ."));
    tabs->addTab(makeUsageTab(), QStringLiteral("วิธีการใช้ยาของ รพ."));
    tabs->addTab(makeMatchTab(), QStringLiteral("จับคู่รายการกับโรงพยาบาล"));
    layout->addWidget(tabs, 1);
    status_ = new QLabel(this);
    status_->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(status_);
    resize(1200, 680);
}

QWidget* DwDrug4PCUForm::makeHospitalTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    addButton(top, QStringLiteral("1. เชื่อมต่อ"), ui_, [this] { connectServer(); });
    addButton(top, QStringLiteral("2.แสดง"), ui_, [this] { showHospitalList(); });
    top->addStretch(1);
    layout->addLayout(top);
    hospital_ = new RecordSetGrid(
        list_.hospitalList(),
        {GridColumn::rowNumber(), GridColumn::field(QStringLiteral("รหัส ICODE ใหม่"), QStringLiteral("icode")),
         GridColumn::field(QStringLiteral("ชื่อ"), QStringLiteral("name")).width(40),
         GridColumn::field(QStringLiteral("ประเภทคลังที่ รพ."), QStringLiteral("drugtype_name")),
         GridColumn::field(QStringLiteral("เบิกได้จากคลัง"), QStringLiteral("warehouse_name")),
         GridColumn::field(QStringLiteral("กลุ่ม"), QStringLiteral("drug_type")),
         GridColumn::field(QStringLiteral("เพิ่มในตาราง"), QStringLiteral("add_table")),
         GridColumn::field(QStringLiteral("มีใน รพสต."), QStringLiteral("pcu_ok")),
         GridColumn::field(QStringLiteral("ชื่อยาภาษาไทย"), QStringLiteral("thai_name")).width(30),
         GridColumn::field(QStringLiteral("ราคาทุน"), QStringLiteral("unitcost"))
             .format(QStringLiteral(",0.00;-,0.00"))},
        page);
    hospital_->setObjectName(QStringLiteral("hospitalList"));
    // The view now emits a signal instead of opening a menu. The handler is connected without
    // guarded(), as each menu action is wrapped on its own.
    hospital_->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(hospital_->view(), &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { showHospitalMenu(at); });
    layout->addWidget(hospital_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    addButton(bottom, QStringLiteral("ปิด"), ui_, [this] { close(); });
    layout->addLayout(bottom);
    return page;
}

QWidget* DwDrug4PCUForm::makeUsageTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    addButton(top, QStringLiteral("1.แสดง"), ui_, [this] { showUsage(); });
    top->addStretch(1);
    layout->addLayout(top);
    // A layout of its own keeps the grid's place on the page, so a replacement made later lands
    // where the old one was.
    usageArea_ = new QVBoxLayout;
    layout->addLayout(usageArea_, 1);
    // Starts without columns, since the fields are known only after showUsage() has read the
    // table.
    usage_ = new RecordSetGrid(list_.drugUsage(), {}, page);
    usageArea_->addWidget(usage_);
    return page;
}

QWidget* DwDrug4PCUForm::makeMatchTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    addButton(top, QStringLiteral("แสดงรายการในระบบ Online"), ui_, [this] { showMatches(); });
    addButton(top, QStringLiteral("จับคู่รายการอัตโนมัติ"), ui_, [this] {
        list_.matchAutomatically();
        matches_->reload();
    });
    top->addStretch(1);
    layout->addLayout(top);
    matchArea_ = new QVBoxLayout;
    layout->addLayout(matchArea_, 1);
    // Needs matchArea_ to be set already. matches_ is still null on this first call, and deleting
    // a null pointer does nothing.
    rebuildMatchGrid();
    auto* bottom = new QHBoxLayout;
    addButton(bottom, QStringLiteral("บันทึก"), ui_, [this] {
        // If saving throws, the two steps after it are skipped and the present grid stays in
        // place.
        list_.saveMatches();
        rebuildMatchGrid();
        showStatus();
    });
    addButton(bottom, QStringLiteral("ลบการจับคู่"), ui_, [this] {
        list_.clearMatches();
        rebuildMatchGrid();
        showStatus();
    });
    bottom->addStretch(1);
    layout->addLayout(bottom);
    return page;
}

// Call it after the list object has finished its work, and only once the constructor has set both
// status_ and hospital_.
void DwDrug4PCUForm::showStatus()
{
    status_->setText(list_.status());
    hospital_->reload();
}

void DwDrug4PCUForm::connectServer()
{
    list_.connect();
    showStatus();
}

void DwDrug4PCUForm::showHospitalList()
{
    list_.showHospitalList();
    showStatus();
}

void DwDrug4PCUForm::showUsage()
{
    // Reads before the old grid is deleted, so a read that throws leaves usage_ pointing at a live
    // widget.
    list_.showDrugUsage();
    // Deleting the widget also takes it out of the layout. A pointer got earlier from usageGrid()
    // is dead from here on and has to be fetched again.
    delete usage_;
    usage_ = new RecordSetGrid(list_.drugUsage(), allFields(list_.drugUsage()), this);
    usageArea_->addWidget(usage_);
}

void DwDrug4PCUForm::showMatches()
{
    list_.showMatches();
    // The lookup lists have to be filled before the grid is made, because the delegates are set up
    // only in that step.
    rebuildMatchGrid();
    showStatus();
}

// The names of both code columns come from lists read with the rows, so the
// grid is made anew with them.
void DwDrug4PCUForm::rebuildMatchGrid()
{
    // The deletion is immediate, so this method must not be called from a signal of the match grid
    // itself. Pointers from matchGrid() have to be fetched again afterwards.
    delete matches_;
    matches_ = new RecordSetGrid(
        list_.matches(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการของ รพสต ที่ฐานข้อมูลโรงพยาบาล"), QStringLiteral("icode"))
             .width(40),
         GridColumn::iconWhenY(QStringLiteral("ตรงกัน"), QStringLiteral("pcu_icode_match")),
         GridColumn::field(QStringLiteral("รายการใช้งานที่ รพสต."), QStringLiteral("pcu_icode"))
             .width(40)
             .editable()},
        this);
    matches_->setObjectName(QStringLiteral("matches"));
    QTableView* view = matches_->view();
    // Column numbers count from the row number at 0: the hospital's item is 1, the match icon 2
    // and the unit's item 3. They must be changed together with the column list above. A lookup
    // list without fields gets no delegate. The view does not own its delegates, so each is given
    // the view as parent and goes with it.
    if (list_.hospitalItems().hasFields())
        view->setItemDelegateForColumn(
            1, new GridLookupDelegate(list_.hospitalItems(), QStringLiteral("icode"), QStringLiteral("name"),
                                      view));
    if (list_.localItems().hasFields())
        view->setItemDelegateForColumn(3, new GridLookupDelegate(list_.localItems(), QStringLiteral("icode"),
                                                                 QStringLiteral("name"), view));
    matchArea_->addWidget(matches_);
}

// Takes the row at the moment the action runs and does nothing when no row is current. The list
// object receives the grid's row number, not an item code.
void DwDrug4PCUForm::onCurrentItem(const std::function<void(int)>& action)
{
    const int row = hospital_->currentRow();
    if (row >= 0)
        action(row);
}

void DwDrug4PCUForm::showHospitalMenu(const QPoint& at)
{
    QMenu menu(this);
    // The row actions go through onCurrentItem(), whereas the search list update and the deletion
    // of everything run without a current row.
    menu.addAction(QStringLiteral("เปิดการใช้งาน"), this,
                   guarded(ui_, [this] { onCurrentItem([this](int row) { list_.setActive(row, true); }); }));
    menu.addAction(QStringLiteral("ปิดการใช้งาน"), this,
                   guarded(ui_, [this] { onCurrentItem([this](int row) { list_.setActive(row, false); }); }));
    menu.addAction(QStringLiteral("Update SearchList"), this,
                   guarded(ui_, [this] { list_.updateSearchList(); }));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Delete All"), this, guarded(ui_, [this] { list_.deleteAll(); }));
    menu.addAction(QStringLiteral("Delete"), this,
                   guarded(ui_, [this] { onCurrentItem([this](int row) { list_.deleteItem(row); }); }));
    // The requested position is relative to the view's viewport, so it is mapped from there. It
    // only places the menu and does not decide which row is acted on.
    menu.exec(hospital_->view()->viewport()->mapToGlobal(at));
}

}  // namespace orvane
