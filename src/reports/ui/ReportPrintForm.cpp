/*
 * Shows one report's parameters with editable values and prints with what the user leaves in them.
 * prepareReport has to come first: it fetches the report's state from the printer into window_ and
 * fills one row per entry. Print copies the value column back into window_ and hands that state to
 * the printer.
 */
#include "reports/ui/ReportPrintForm.h"

#include "core/ui/ErrorGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvane::reports {

ReportPrintForm::ReportPrintForm(StoredReportPrinter& printer, bool online, QWidget* parent)
    : QDialog(parent),
      printer_(printer),
      paramView_(new QTreeWidget),
      print_(new QPushButton(QStringLiteral("Print")))
{
    setWindowTitle(QStringLiteral("Prepare to Print Report"));
    auto* header = new QLabel(online ? QStringLiteral("Datacenter เตรียมการพิมพ์รายงาน ")
                                     : QStringLiteral(" เตรียมการพิมพ์รายงาน"));
    QFont bold = header->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    header->setFont(bold);
    paramView_->setHeaderLabels(
        {QStringLiteral("Param Name"), QStringLiteral("Param Position"), QStringLiteral("Default Value")});
    paramView_->setRootIsDecorated(false);
    auto* close = new QPushButton(QStringLiteral("Close"));
    connect(print_, &QPushButton::clicked, this, &ReportPrintForm::printClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print_);
    buttons->addWidget(close);
    auto* box = new QVBoxLayout(this);
    box->addWidget(header);
    box->addWidget(paramView_, 1);
    box->addLayout(buttons);
    resize(560, 360);
}

void ReportPrintForm::prepareReport(const QString& name)
{
    // Runs before the list is cleared, so if it throws, the earlier rows and state remain
    // together.
    window_ = printer_.prepare(name);
    paramView_->clear();
    for (std::size_t i = 0; i < window_.entries.size(); ++i) {
        // value() gives an empty text for an entry that has no value.
        auto* row = new QTreeWidgetItem(
            {window_.entries[i].caption, window_.entries[i].position, window_.values.value(int(i))});
        // The flag covers the whole row, but printClicked reads back column 2 alone.
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        paramView_->addTopLevelItem(row);
    }
}

void ReportPrintForm::printClicked()
{
    // Row i belongs to value i; the loop stops at the shorter of the two.
    for (int i = 0; i < paramView_->topLevelItemCount() && i < window_.values.size(); ++i) {
        window_.values[i] = paramView_->topLevelItem(i)->text(2);
    }
    // Enabled again after a failed print too: the user corrects a value and
    // prints again without reopening the window.
    print_->setEnabled(false);
    runGuarded(printer_.ui(), [this] { printer_.print(window_); });
    print_->setEnabled(true);
}

}  // namespace orvane::reports
