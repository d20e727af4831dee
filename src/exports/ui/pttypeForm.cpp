/*
 * Shows the four record sets of one check in two tabs, with the hospital's grid on the left and
 * the unit's on the right. The constructor only lays out grids over the sets; refresh() runs the
 * check and then swaps in grids whose columns follow the fields just read. A grid pointer held
 * here is good until the next refresh, because replaceGrid() deletes the old grid.
 */
#include "exports/ui/pttypeForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"
#include "exports/ui/ExportButton.h"
#include "exports/ui/RecordSetColumns.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvane {

pttypeForm::pttypeForm(DataSource& local, UiServices& ui, PttypeCheck::Connect reach, QWidget* parent)
    : QDialog(parent), ui_(ui), check_(local, ui, std::move(reach))
{
    setWindowTitle(QStringLiteral("ตรวจสอบสิทธิ์"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(QStringLiteral("Pttype"), this));
    auto* tabs = new QTabWidget(this);
    auto* pttype = new QSplitter(Qt::Horizontal, tabs);
    hospitalPttype_ = addGrid(pttype, QStringLiteral("pttype รพ."), check_.hospitalPttype());
    unitPttype_ = addGrid(pttype, QStringLiteral("pttype รพสต."), check_.unitPttype());
    auto* instype = new QSplitter(Qt::Horizontal, tabs);
    hospitalInstype_ = addGrid(instype, QStringLiteral("provis_instype รพ."), check_.hospitalInstype());
    unitInstype_ = addGrid(instype, QStringLiteral("provis_instype รพสต."), check_.unitInstype());
    tabs->addTab(pttype, QStringLiteral("ข้อมูลตาราง Pttype"));
    tabs->addTab(instype, QStringLiteral("ข้อมูลตาราง provis_instype"));
    layout->addWidget(tabs, 1);
    auto* bottom = new QHBoxLayout;
    auto* refreshButton = makeExportButton(QStringLiteral("Refresh"), this);
    bottom->addWidget(refreshButton);
    bottom->addStretch();
    layout->addLayout(bottom);
    connect(refreshButton, &QPushButton::clicked, this, guarded(ui_, [this] { refresh(); }));
    resize(1100, 650);
}

RecordSetGrid* pttypeForm::addGrid(QSplitter* split, const QString& title, RecordSet& rows)
{
    // The grid's parent is the box, not the splitter, so replaceGrid() later swaps it inside the
    // box's layout and the titled pane stays where it is.
    auto* box = new QGroupBox(title, split);
    // No columns are given yet; refresh() builds them from the fields.
    auto* grid = new RecordSetGrid(rows, {}, box);
    (new QVBoxLayout(box))->addWidget(grid);
    // Adding the box puts it last in the splitter, so the order of the addGrid() calls is the
    // order from left to right.
    split->addWidget(box);
    return grid;
}

void pttypeForm::refresh()
{
    // Must come before the grids are replaced, as replaceGrid() takes its columns from the fields
    // the sets have at that moment.
    check_.refresh();
    hospitalPttype_ = replaceGrid(hospitalPttype_, check_.hospitalPttype());
    unitPttype_ = replaceGrid(unitPttype_, check_.unitPttype());
    hospitalInstype_ = replaceGrid(hospitalInstype_, check_.hospitalInstype());
    unitInstype_ = replaceGrid(unitInstype_, check_.unitInstype());
}

}  // namespace orvane
