/*
 * Builds the report list window and wires its search and print actions. The text field and the
 * module box feed one search, which refills the list and then reloads the grid. Printing takes the
 * report name at the grid's current row and hands it to the print path given through setPrinting;
 * until that is set, it does nothing.
 */
#include "reports/ui/ReportForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/ui/FormHeader.h"
#include "core/ui/RecordSetGrid.h"
#include "core/ui/WindowHost.h"
#include "reports/ui/ReportPrinting.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orvane::reports {

ReportForm::ReportForm(DataSource& source, UiServices& ui, bool online, QWidget* parent)
    : QWidget(parent), list_(source, online), searchText_(new QLineEdit(this)), module_(new QComboBox(this))
{
    const QString title = online ? QStringLiteral("Dw Report Designer") : QStringLiteral("Report Designer");
    setWindowTitle(title);
    // The grid is tied to the list's record set once, here, so a later search only has to reload
    // it.
    grid_ = new RecordSetGrid(list_.reports(),
                              {GridColumn::field(QStringLiteral("รายงาน"), QStringLiteral("name"))}, this);

    auto* find = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                 QStringLiteral("ค้นหา"), this);
    searchText_->setObjectName(QStringLiteral("searchText"));
    module_->setObjectName(QStringLiteral("module"));
    module_->setEditable(true);
    module_->setMinimumContentsLength(16);
    // The empty entry goes in first, so the box starts blank instead of on the first module.
    module_->addItem(QString());
    module_->addItems(list_.modules());
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("ค้นหา"), this));
    filter->addWidget(searchText_, 2);
    filter->addWidget(find);
    filter->addSpacing(16);
    filter->addWidget(new QLabel(QStringLiteral("Module"), this));
    filter->addWidget(module_, 1);

    auto* box = new QGroupBox(QStringLiteral("รายงาน"), this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(filter);
    boxLayout->addWidget(grid_, 1);

    auto* print = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                  QStringLiteral("Print"), this);
    auto* close =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("ปิด"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeFormHeader(title, this));
    layout->addWidget(box, 1);
    layout->addLayout(buttons);

    connect(find, &QPushButton::clicked, this, guarded(ui, [this] { search(); }));
    connect(searchText_, &QLineEdit::returnPressed, this, guarded(ui, [this] { search(); }));
    // Connected after the box is filled, so adding the modules starts no search. The box is
    // editable, so typing in it searches at each change of the text.
    connect(module_, &QComboBox::currentTextChanged, this, guarded(ui, [this] { search(); }));
    connect(print, &QPushButton::clicked, this, guarded(ui, [this] { printSelected(); }));
    connect(grid_, &RecordSetGrid::rowActivated, this, guarded(ui, [this] { printSelected(); }));
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
    resize(640, 520);
    // This first search is not guarded: an exception here leaves the constructor and goes to the
    // code opening the window.
    search();
}

// Defined here because the header only declares ReportPrinting, and unique_ptr needs the full type
// to delete it.
ReportForm::~ReportForm() = default;

void ReportForm::setPrinting(std::unique_ptr<ReportPrinting> printing)
{
    printing_ = std::move(printing);
}

void ReportForm::search()
{
    // The module is trimmed, while the search text goes through as typed.
    list_.search(searchText_->text(), module_->currentText().trimmed());
    grid_->reload();
}

void ReportForm::printSelected()
{
    const QString name = list_.nameAt(grid_->currentRow());
    if (!name.isEmpty() && printing_) {
        printing_->showReport(name);
    }
}

}  // namespace orvane::reports
