/*
 * Recalculates and saves a monthly summary while showing its progress, then closes by itself. The
 * constructor opens the editor and starts a one-shot timer, which runs recalculateAndSave() once
 * the event loop is going. The dialog passes itself to the editor, and status(), item(), log() and
 * step() put reported progress on the screen. F4 reveals a maintenance panel where single steps
 * can be run and the result saved, removed or locked, and it also keeps the dialog open after the
 * automatic run.
 */
#include "online/ui/DwSummaryCheckPointEditForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"
#include "core/util/BusyGuard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Builds a column for the name and one for each entry of summaryColumns(), with the field name as
// caption. A column added to that table shows up in the raw grid without a change here.
QVector<GridColumn> rawColumns()
{
    QVector<GridColumn> columns{GridColumn::field(QStringLiteral("name"), QStringLiteral("name")).width(30)};
    for (const SummaryColumn& c : summaryColumns())
        columns << GridColumn::field(QLatin1String(c.name), QLatin1String(c.name));
    return columns;
}

}  // namespace

DwSummaryCheckPointEditForm::DwSummaryCheckPointEditForm(DataSource& dw, DataSource& local, UiServices& ui,
                                                         QString staff, bool isAdmin,
                                                         const MonthSummaryRequest& request,
                                                         const QString& passedCode, QWidget* parent)
    : QDialog(parent),
      ui_(ui),
      staff_(std::move(staff)),
      editor_(dw, local, *this, isAdmin),
      progress_(new QProgressBar(this)),
      status_(new QLabel(this)),
      item_(new QLabel(this)),
      log_(new QListWidget(this)),
      maintenance_(new QWidget(this)),
      lock_(new QCheckBox(QStringLiteral("Lock"), this))
{
    setWindowTitle(QStringLiteral("DwSummaryCheckPointEditForm"));
    item_->setText(request.icode);
    status_->setText(QStringLiteral("ลบข้อมูล"));
    editor_.open(request, passedCode);
    // Both grids are built over this member. showLines() later assigns a fresh view to it, so it
    // must live as long as the grids.
    lines_ = editor_.linesView();

    grid_ = new RecordSetGrid(
        lines_,
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("name")).width(40),
         GridColumn::field(QStringLiteral("ยอดยกมา"), QStringLiteral("income")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("รับเข้า"), QStringLiteral("qty_in")).format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("จ่าย HOSxP"), QStringLiteral("hosxp_out"))
             .format(QStringLiteral(",0")),
         GridColumn::field(QStringLiteral("จำนวนคงเหลือ"), QStringLiteral("balance"))
             .format(QStringLiteral(",0"))},
        this);
    rawGrid_ = new RecordSetGrid(lines_, rawColumns(), maintenance_);

    progress_->setRange(0, 0);  // moving while it works
    progress_->setFormat(QStringLiteral("กำลัง... ประมวลผล"));
    progress_->setTextVisible(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการสรุปยอด"), this));
    layout->addWidget(progress_);
    auto* labels = new QHBoxLayout;
    labels->addWidget(status_);
    labels->addStretch();
    labels->addWidget(item_);
    layout->addLayout(labels);
    auto* middle = new QHBoxLayout;
    auto* details = new QVBoxLayout;
    details->addWidget(new QLabel(QStringLiteral("รายละเอียด"), this));
    details->addWidget(grid_, 1);
    middle->addLayout(details, 3);
    log_->setMaximumWidth(320);
    middle->addWidget(log_, 1);
    layout->addLayout(middle, 1);

    auto* panel = new QVBoxLayout(maintenance_);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(rawGrid_, 1);
    auto* steps = new QHBoxLayout;
    // Pairs each caption with the MonthSummary method its button runs. A further step needs only a
    // new entry, provided it takes no arguments and returns nothing.
    const std::pair<const char*, void (MonthSummary::*)()> stepButtons[] = {
        {"ยกมา", &MonthSummary::bringForward},  {"รับเข้า", &MonthSummary::receive},
        {"จ่ายออก", &MonthSummary::issue},       {"คงเหลือ", &MonthSummary::settle},
        {"Delete 0", &MonthSummary::dropEmpty}, {"hosxp", &MonthSummary::dispense},
        {"Recal", &MonthSummary::recalculate}};
    // stepOf is captured by value, since each button has to keep its own step after the loop has
    // ended.
    for (const auto& [caption, stepOf] : stepButtons) {
        auto* button = new QPushButton(QString::fromUtf8(caption), maintenance_);
        connect(button, &QPushButton::clicked, this, guarded(ui, [this, stepOf] { runStep(stepOf); }));
        steps->addWidget(button);
    }
    steps->addStretch();
    panel->addLayout(steps);
    auto* bottom = new QHBoxLayout;
    auto* close = new QPushButton(QStringLiteral("ปิด"), maintenance_);
    auto* save = new QPushButton(QStringLiteral("บันทึก"), maintenance_);
    auto* remove = new QPushButton(QStringLiteral("ลบ"), maintenance_);
    // Asked after open(), so the answer can depend on the summary that was loaded.
    lock_->setEnabled(editor_.mayLock());
    bottom->addWidget(lock_);
    bottom->addStretch();
    bottom->addWidget(save);
    bottom->addWidget(remove);
    bottom->addWidget(close);
    panel->addLayout(bottom);
    maintenance_->hide();
    layout->addWidget(maintenance_, 2);

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] {
                BusyGuard busy(ui_);
                editor_.save(staff_);
                status(QStringLiteral("บันทึกแล้ว"));
            }));
    // The dialog closes only if remove() returns without throwing.
    connect(remove, &QPushButton::clicked, this, guarded(ui, [this] {
                editor_.remove(staff_);
                accept();
            }));
    connect(lock_, &QCheckBox::toggled, this, guarded(ui, [this](bool on) { editor_.setLocked(on); }));

    // The one-second delay lets the dialog appear before the long work starts. With this as
    // context, the call is dropped if the dialog is destroyed earlier.
    QTimer::singleShot(1000, this, guarded(ui, [this] { recalculateAndSave(); }));
    resize(1000, 640);
}

// Does the automatic run. The inner block ends the busy state before the grids are refreshed.
// Changing the range from 0..0 to 0..1 with value 1 stops the moving bar and shows it full.
// keepOpen_ is read last, so a call to showMaintenance() made during the run still keeps the
// dialog open.
void DwSummaryCheckPointEditForm::recalculateAndSave()
{
    {
        BusyGuard busy(ui_);
        editor_.recalculateAndSave(staff_);
    }
    showLines();
    progress_->setRange(0, 1);
    progress_->setValue(1);
    progress_->setFormat(QStringLiteral("เสร็จ"));
    if (!keepOpen_)
        accept();
}

void DwSummaryCheckPointEditForm::showMaintenance()
{
    keepOpen_ = true;
    maintenance_->show();
}

// F4 is consumed here; other keys go to QDialog, which keeps its usual handling such as Escape.
void DwSummaryCheckPointEditForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4) {
        showMaintenance();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Runs one step on the editor's summary through the member pointer, busy only for the step itself,
// and then shows the new figures. It does not save; that is left to the save button.
void DwSummaryCheckPointEditForm::runStep(void (MonthSummary::*stepOf)())
{
    {
        BusyGuard busy(ui_);
        (editor_.summary().*stepOf)();
    }
    showLines();
}

void DwSummaryCheckPointEditForm::showLines()
{
    // The view is fetched again because the editor's data has changed; reloading the grids alone
    // would show the earlier view.
    lines_ = editor_.linesView();
    grid_->reload();
    rawGrid_->reload();
}

// The label repaints only when events are processed, so this is done at once. item() and log() do
// not do it, and their text appears with the next status(), step() or return to the event loop.
void DwSummaryCheckPointEditForm::status(const QString& text)
{
    status_->setText(text);
    ui_.processEvents();
}

void DwSummaryCheckPointEditForm::item(const QString& text)
{
    item_->setText(text);
}

void DwSummaryCheckPointEditForm::log(const QString& text)
{
    log_->addItem(text);
}

// Processes events on multiples of 200 and at the end: for a total of 450 that is at 200, 400 and
// 450. The second test makes sure the last item is shown when the total is not a multiple of 200.
void DwSummaryCheckPointEditForm::step(int done, int total)
{
    // Painting every item would cost more than the step itself.
    if (done % 200 == 0 || done == total)
        ui_.processEvents();
}

}  // namespace orvane
