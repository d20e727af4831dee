/*
 * Corrects the unit cost of the lines of one receipt in a grid. The editor loads the lines, the
 * grid edits them in place, and the save button has the editor store them before the dialog
 * closes. Closing with the other button goes through reject() and does not call save().
 */
#include "online/ui/DwSubstockinPCUEditForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/RecordSetGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

DwSubstockinPCUEditForm::DwSubstockinPCUEditForm(DataSource& dw, UiServices& ui, qint64 receiptId,
                                                 QWidget* parent)
    : EditorDialog(ui, parent), editor_(dw)
{
    setWindowTitle(QStringLiteral("แก้ไขราคารับเข้า"));
    // The lines are loaded before the grid is built on them.
    editor_.open(receiptId);
    // One column is marked editable; the others identify the line whose price is being changed.
    grid_ = new RecordSetGrid(editor_.lines(),
                              {GridColumn::rowNumber(),
                               GridColumn::field(QStringLiteral("รายการ"), QStringLiteral("name")).width(44),
                               GridColumn::field(QStringLiteral("จำนวนรับเข้า"), QStringLiteral("qty_in"))
                                   .format(QStringLiteral(",0")),
                               GridColumn::field(QStringLiteral("ราคาทุนต่อหน่วย"), QStringLiteral("in_price"))
                                   .format(QStringLiteral(",0.00;-,0.00"))
                                   .editable(),
                               GridColumn::field(QStringLiteral("วันหมดอายุ"), QStringLiteral("expire_date")),
                               GridColumn::field(QStringLiteral("Lot No."), QStringLiteral("lot_no"))},
                              this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("รายละเอียด"), this));
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("บันทึก"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(900, 480);
    // accept() is reached only if save() returns normally. An exception leaves the lambda before
    // it, so the dialog stays open with the prices typed so far.
    connect(save, &QPushButton::clicked, this, guarded(ui, [this] {
                editor_.save();
                accept();
            }));
    connect(close, &QPushButton::clicked, this, &EditorDialog::reject);
}

}  // namespace orvane
