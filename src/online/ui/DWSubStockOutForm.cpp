/*
 * Lists the issues of a date range and department, with the lines of the current issue below them.
 * Data flows one way: showList() rereads the issues from the date boxes and goes on to
 * showLines(), which takes its issue from the grid's current row through currentIssue(). A new
 * issue or a deletion goes back through showList(), while a price correction needs only
 * showLines(). The list object holds the chosen department and both record sets, so it must be
 * brought up to date before a grid is reloaded.
 */
#include "online/ui/DWSubStockOutForm.h"

#include "core/app/PasscodePrompt.h"
#include "core/ui/BuddhistDateEdit.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/ListWindowLayout.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"
#include "online/ui/DWSubStockOutEditPriceForm.h"
#include "online/ui/DwSubStockOutEditForm.h"
#include "reports/ui/ReportPrinting.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The view builds its pop-up from its own action list, in the order the actions were added. The
// view is also the parent, so the actions are freed with it.
QAction* addMenuAction(RecordSetGrid* grid, const QString& caption)
{
    auto* action = new QAction(caption, grid->view());
    grid->view()->addAction(action);
    grid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    return action;
}

}  // namespace

// The list is built from links_, so links_ has to be initialised first, and dw, session and ui
// must not be null. local is dereferenced only when printing, and deployment may stay null.
DWSubStockOutForm::DWSubStockOutForm(Links links, QWidget* parent)
    : QWidget(parent),
      links_(std::move(links)),
      list_(*links_.dw, *links_.session, *links_.ui),
      from_(new BuddhistDateEdit(this)),
      to_(new BuddhistDateEdit(this)),
      department_(new QComboBox(this)),
      showAll_(new QPushButton(QStringLiteral("แสดงทั้งหมด"), this))
{
    setWindowTitle(QStringLiteral("จ่ายออก"));
    // Closing the window frees it, so it must be created with new and no pointer to it may be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString money = QStringLiteral(",0.00;-,0.00");
    issues_ = new RecordSetGrid(
        list_.issues(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("เลขใบส่งของ"), QStringLiteral("ds_doc_no")),
         GridColumn::field(QStringLiteral("จากคลังย่อย"), QStringLiteral("department_name")),
         GridColumn::field(QStringLiteral("ให้กับ"), QStringLiteral("payto")),
         GridColumn::field(QString(), QStringLiteral("to")),
         GridColumn::field(QStringLiteral("วันที่จ่าย"), QStringLiteral("ds_substockout_date"))},
        this);
    lines_ = new RecordSetGrid(
        list_.lines(),
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("name")).width(40),
         GridColumn::field(QStringLiteral("จำนวนจ่าย"), QStringLiteral("qty_out"))
             .format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no")),
         GridColumn::field(QStringLiteral("ครั้งที่รับ"), QStringLiteral("ds_substockin_detail_id")),
         GridColumn::field(QStringLiteral("ราคาต่อหน่วย"), QStringLiteral("out_price")).format(money),
         GridColumn::field(QStringLiteral("ราคารวม"), QStringLiteral("total_price")).format(money).sum()},
        this);
    issues_->setObjectName(QStringLiteral("issues"));
    lines_->setObjectName(QStringLiteral("lines"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("จ่ายสินค้าออก"), this));
    auto* show = new QPushButton(QStringLiteral("แสดง"), this);
    // The call returns the row that holds the date boxes, and the remaining search controls are
    // appended to that same row.
    QHBoxLayout* row = addDateRangeSearch(*layout, *from_, *to_, this);
    row->addWidget(show);
    row->addSpacing(16);
    row->addWidget(new QLabel(QStringLiteral("จากคลังย่อย"), this));
    row->addWidget(department_, 1);
    row->addWidget(showAll_);
    showAll_->hide();

    layout->addWidget(makeDocumentsOverLines(QStringLiteral("รายการจ่าย"), issues_, lines_, this), 1);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("เพิ่มรายการจ่าย"), this);
    auto* printButton = new QPushButton(QStringLiteral("พิมพ์"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(add);
    buttons->addWidget(printButton);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    QAction* removeIssue = addMenuAction(issues_, QStringLiteral("ลบรายการนี้"));
    QAction* removeLine = addMenuAction(lines_, QStringLiteral("ลบรายการนี้"));
    // Added between the two actions, so the separator stands between the deletion and the price
    // correction in the menu.
    auto* separator = new QAction(lines_->view());
    separator->setSeparator(true);
    lines_->view()->addAction(separator);
    QAction* price = addMenuAction(lines_, QStringLiteral("แก้ไขราคาจ่าย"));

    resize(1100, 700);
    // The order matters: showList() reads the date boxes, and the department names are taken once
    // the list has been opened.
    setLastSevenDays(*from_, *to_);
    list_.open();
    department_->addItems(list_.departmentNames());
    // Filling an empty combo box selects its first entry. Index -1 leaves it blank until the user
    // picks a department.
    department_->setCurrentIndex(-1);
    // Runs before the signals are connected and outside guarded(), so an exception here leaves the
    // constructor.
    showList();

    UiServices& ui = *links_.ui;
    // textActivated comes only from a choice by the user, also when the same name is picked again.
    // Code that changes the index has to call chooseDepartment() itself.
    connect(department_, &QComboBox::textActivated, this, guarded(ui, [this](const QString& name) {
                list_.chooseDepartment(name);
                showList();
            }));
    connect(show, &QPushButton::clicked, this, guarded(ui, [this] { showList(); }));
    connect(showAll_, &QPushButton::clicked, this, guarded(ui, [this] { showAllDepartments(); }));
    connect(issues_, &RecordSetGrid::currentRowChanged, this, guarded(ui, [this] { showLines(); }));
    connect(add, &QPushButton::clicked, this, guarded(ui, [this] { addIssue(); }));
    connect(printButton, &QPushButton::clicked, this, guarded(ui, [this] { print(); }));
    connect(removeIssue, &QAction::triggered, this, guarded(ui, [this] { deleteIssue(); }));
    connect(removeLine, &QAction::triggered, this, guarded(ui, [this] { deleteLine(); }));
    connect(price, &QAction::triggered, this, guarded(ui, [this] { correctPrice(); }));
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

// Once shown, the button stays for the life of the window. The key is still passed on to the base
// class.
void DWSubStockOutForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10)
        showAll_->show();
    QWidget::keyPressEvent(event);
}

// Gives 0 when there is no usable row. The upper bound matters while the grid lags behind the
// record set: with row 5 current and only 3 rows left after a reread, the result is 0 instead of a
// read past the end.
qint64 DWSubStockOutForm::currentIssue() const
{
    const RecordSet& rows = list_.issues();
    const int row = issues_->currentRow();
    return row < 0 || row >= rows.rowCount()
               ? 0
               : rows.valueAt(row, rows.fieldIndex(u"ds_substockout_id")).toLongLong();
}

// Keeps the same bounds as currentIssue(), against the lines. The callers take 0 as nothing to do.
qint64 DWSubStockOutForm::currentLine() const
{
    const RecordSet& rows = list_.lines();
    const int row = lines_->currentRow();
    return row < 0 || row >= rows.rowCount()
               ? 0
               : rows.valueAt(row, rows.fieldIndex(u"ds_substockout_detail_id")).toLongLong();
}

void DWSubStockOutForm::showList()
{
    list_.show(from_->date(), to_->date());
    issues_->reload();
    // Called outright, so that the lines follow the new list without relying on reload() to signal
    // a row change.
    showLines();
}

void DWSubStockOutForm::showLines()
{
    // With no current issue this passes 0 on instead of returning early, and the lines grid is
    // reloaded in that case too.
    list_.showLines(currentIssue());
    lines_->reload();
}

void DWSubStockOutForm::addIssue()
{
    if (!list_.canAdd())
        return;
    DwSubStockOutEditForm editor(*links_.dw, *links_.session, *links_.ui, list_.departmentId(), this);
    // The dialog's result is not looked at: the list is reread after a cancel as well.
    editor.exec();
    showList();
}

void DWSubStockOutForm::deleteIssue()
{
    const qint64 id = currentIssue();
    // The id is tested first, so deleteIssue() is never called with 0. When it returns false the
    // list is left as it stands.
    if (id > 0 && list_.deleteIssue(id))
        showList();
}

void DWSubStockOutForm::deleteLine()
{
    const qint64 id = currentLine();
    if (id <= 0)
        return;
    list_.deleteLine(id);
    // The issues are reread along with the lines, and the focus then moves up to the issues grid.
    showList();
    issues_->view()->setFocus();
}

void DWSubStockOutForm::correctPrice()
{
    const qint64 id = currentLine();
    if (id <= 0)
        return;
    DWSubStockOutEditPriceForm editor(*links_.dw, *links_.ui, id, this);
    editor.exec();
    // Only the lines are read again, so the current issue keeps its place in the upper grid.
    showLines();
}

void DWSubStockOutForm::showAllDepartments()
{
    // The null test comes first because the passcode prompt dereferences the settings. Without
    // settings, or without the passcode accepted, the department list stays as it was.
    if (!links_.deployment || !askToolPasscode(*links_.ui, *links_.deployment))
        return;
    list_.offerAllDepartments();
    // Holds until the method returns, so the combo box emits nothing while it is emptied, refilled
    // and set to its first entry.
    const QSignalBlocker block(department_);
    department_->clear();
    department_->addItems(list_.departmentNames());
    if (department_->count() > 0) {
        department_->setCurrentIndex(0);
        // Setting the index does not emit textActivated, so the department is chosen by hand
        // before the list is read. With no names at all, this is skipped and the grids keep their
        // rows.
        list_.chooseDepartment(department_->currentText());
        showList();
    }
}

void DWSubStockOutForm::print()
{
    const qint64 id = currentIssue();
    if (id == 0)
        return;
    const RecordSet& rows = list_.issues();
    // A non-zero id from currentIssue() proves that the current row lies within the record set, so
    // the row needs no second test.
    const QString department =
        rows.valueAt(issues_->currentRow(), rows.fieldIndex(u"stock_department_id")).toString();
    // The values go by position: the issue id first, then the department id of that same row.
    reports::ReportPrinting(*links_.dw, *links_.local, *links_.ui, true, this)
        .printWithValues(DwSubStockOutList::kReport, {QString::number(id), department});
}

}  // namespace orvane
