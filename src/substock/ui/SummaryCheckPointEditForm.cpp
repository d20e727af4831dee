/*
 * Edits the summary of one month: the step buttons run computations on the summary inside editor_,
 * and the grid shows the resulting lines. The grid reads view_, a record set of the dialog's own,
 * so after each step refresh() takes the lines from editor_ again before the grid is reloaded.
 * Saving and deleting end the dialog with accept(), the close button with reject().
 */
#include "substock/ui/SummaryCheckPointEditForm.h"

#include "core/ui/BuddhistDateText.h"
#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"
#include "core/util/BusyGuard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

SummaryCheckPointEditForm::SummaryCheckPointEditForm(SubStockLinks links, int buddhistYear, int month,
                                                     QWidget* parent)
    : QDialog(parent),
      links_(links),
      editor_(*links.local, links.isAdmin),
      lock_(new QCheckBox(QStringLiteral("Lock"), this))
{
    setWindowTitle(QStringLiteral("รายการสรุปยอด OFF-Line"));
    // The month has to be opened first: the lines, the lock state and the summary date below are
    // all read from editor_.
    editor_.open(buddhistYear, month);
    // view_ is a member because the grid built on it goes on reading it after the constructor has
    // returned.
    view_ = editor_.linesView();
    const QString qty = QStringLiteral(",0;-,0");
    grid_ = new RecordSetGrid(
        view_,
        {GridColumn::rowNumber(),
         GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("name")).width(44),
         GridColumn::field(QStringLiteral("ยอดยกมา"), QStringLiteral("income")).format(qty).sum(),
         GridColumn::field(QStringLiteral("รับเข้า"), QStringLiteral("qty_in")).format(qty).sum(),
         GridColumn::field(QStringLiteral("จ่าย HOSxP"), QStringLiteral("hosxp_out")).format(qty).sum(),
         GridColumn::field(QStringLiteral("จำนวนคงเหลือ"), QStringLiteral("balance")).format(qty).sum()},
        this);
    // The box is set before its toggled signal is connected, so showing the present state does not
    // call setLocked().
    lock_->setChecked(editor_.locked());
    lock_->setEnabled(editor_.mayLock());
    auto* date = new QLineEdit(BuddhistDateText::fromDate(editor_.dateSummary()), this);
    // The time is a fixed text, the last second of the day, and is not read from editor_; only the
    // date is.
    auto* time = new QLineEdit(QStringLiteral("23:59:59"), this);
    date->setReadOnly(true);
    time->setReadOnly(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("รายการสรุปยอด OFF-Line"), this));
    auto* head = new QHBoxLayout;
    auto* form = new QFormLayout;
    auto* when = new QHBoxLayout;
    when->addWidget(date);
    when->addWidget(time);
    form->addRow(QStringLiteral("วันที่สรุปยอด"), when);
    head->addLayout(form);
    head->addWidget(lock_);
    head->addStretch();
    layout->addLayout(head);
    auto* steps = new QHBoxLayout;
    auto* create = new QPushButton(QStringLiteral("สร้างรายการ"), this);
    auto* forward = new QPushButton(QStringLiteral("ยกมา"), this);
    auto* receive = new QPushButton(QStringLiteral("รับเข้า"), this);
    auto* dispense = new QPushButton(QStringLiteral("จ่าย HOSxP"), this);
    auto* recal = new QPushButton(QStringLiteral("Recal"), this);
    auto* forwardMenu = new QMenu(forward);
    forwardMenu->addAction(QStringLiteral("คำนวนยอดยกมา"));
    forwardMenu->addAction(QStringLiteral("Reset ยอดยกมา"));
    forward->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(forward, &QWidget::customContextMenuRequested, forwardMenu,
            [forward, forwardMenu](const QPoint& at) { forwardMenu->popup(forward->mapToGlobal(at)); });
    for (QPushButton* b : {create, forward, receive, dispense, recal})
        steps->addWidget(b);
    steps->addStretch();
    layout->addLayout(steps);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("บันทึก"), this);
    auto* remove = new QPushButton(QStringLiteral("ลบ"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(save);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(1000, 680);

    UiServices& ui = *links_.ui;
    // A toggle reaches editor_ at once, not only when the month is saved.
    connect(lock_, &QCheckBox::toggled, this, [this](bool on) { editor_.setLocked(on); });
    // The five step buttons differ only in the member function they pass to step(). The dialog
    // itself imposes no order on them; each works on the summary as the previous step left it.
    connect(create, &QPushButton::clicked, this,
            guarded(ui, [this] { step(&SubStockMonthSummary::createLines); }));
    connect(forward, &QPushButton::clicked, this,
            guarded(ui, [this] { step(&SubStockMonthSummary::bringForward); }));
    connect(receive, &QPushButton::clicked, this,
            guarded(ui, [this] { step(&SubStockMonthSummary::receive); }));
    connect(dispense, &QPushButton::clicked, this,
            guarded(ui, [this] { step(&SubStockMonthSummary::dispense); }));
    connect(recal, &QPushButton::clicked, this,
            guarded(ui, [this] { step(&SubStockMonthSummary::recalculate); }));
    // accept() comes after save(), so if saving throws, the dialog stays open with the month still
    // in editor_.
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] {
                editor_.save(links_.session->currentLoginName);
                accept();
            }));
    // As with saving, the dialog closes only once remove() has returned without an error.
    connect(remove, &QPushButton::clicked, this, guarded(ui, [this] {
                editor_.remove(links_.session->currentLoginName);
                accept();
            }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Calls the given member function on the editor's own summary, so the results of successive steps
// build up there. The busy guard lasts until the end of the function and so covers the refresh
// too; if the action throws, the refresh is skipped and the guard is still released.
void SummaryCheckPointEditForm::step(void (SubStockMonthSummary::*action)())
{
    BusyGuard busy(*links_.ui);
    (editor_.summary().*action)();
    refresh();
}

// Assigns to the existing view_ instead of making a new record set, because grid_ was built on
// that very object. Reloading without the assignment would show the lines from before the step.
void SummaryCheckPointEditForm::refresh()
{
    view_ = editor_.linesView();
    grid_->reload();
}

}  // namespace orvane
