/*
 * Shows item costs in two grids and, on request, runs the cost update, logs the lines it returns
 * and reloads both grids. The costs are loaded once, in the constructor; after an update only the
 * grids reload, from the record sets that costs_ holds.
 */
#include "stock/ui/UpdateCostHosxPForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/RecordSetGrid.h"
#include "core/util/BusyGuard.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Both tabs use these columns, so the two record sets must offer the same field names.
QVector<GridColumn> costColumns()
{
    const QString money = QStringLiteral(",0.00;-,0.00");
    return {GridColumn::field(QStringLiteral("name"), QStringLiteral("name")).width(40),
            GridColumn::field(QStringLiteral("icode"), QStringLiteral("icode")),
            GridColumn::field(QStringLiteral("drugitems"), QStringLiteral("drugitems")).format(money),
            GridColumn::field(QStringLiteral("s_drugitems"), QStringLiteral("s_drugitems")).format(money),
            GridColumn::field(QStringLiteral("ds_cost"), QStringLiteral("ds_cost")).format(money)};
}

}  // namespace

UpdateCostHosxPForm::UpdateCostHosxPForm(DataSource& source, UiServices& ui, QWidget* parent)
    : QDialog(parent), costs_(source), ui_(ui), log_(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Update ราคาทุน HOSxP"));
    // Loads before the grids are built over the two record sets. It is not guarded, so an
    // exception here leaves the constructor.
    costs_.load();
    drugs_ = new RecordSetGrid(costs_.drugs(), costColumns(), this);
    supplies_ = new RecordSetGrid(costs_.supplies(), costColumns(), this);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(drugs_, QStringLiteral("Drugitems"));
    tabs->addTab(supplies_, QStringLiteral("nondrugitems"));
    log_->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 3);
    layout->addWidget(log_, 1);
    auto* buttons = new QHBoxLayout;
    auto* run = new QPushButton(QStringLiteral("Update"), this);
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addWidget(run);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(900, 600);

    connect(run, &QPushButton::clicked, this, guarded(ui, [this] { update(); }));
    // Closing ends with accept(), so the dialog's result does not tell whether an update was run.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void UpdateCostHosxPForm::update()
{
    {
        // The inner block ends the guard's life before the message below is shown, so the busy
        // state does not last while the user reads it.
        BusyGuard busy(ui_);
        // The update finishes before the first line is logged. The log is not cleared, so a second
        // run adds its lines below the first.
        for (const QString& line : costs_.update())
            log_->appendPlainText(line);
        drugs_->reload();
        supplies_->reload();
    }
    ui_.message(QStringLiteral("Done !!!"));
}

}  // namespace orvane
