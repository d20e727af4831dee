/*
 * Builds a modal-style form with two date fields and reports the dates they hold; the accept and
 * reject buttons only set the dialog's result.
 */
#include "reports/ui/DateRangeInputForm.h"

#include "core/ui/BuddhistDateEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane::reports {

// The widgets are created without a parent and pass to the dialog when their layouts join the
// outer one, so Qt deletes them with it.
DateRangeInputForm::DateRangeInputForm(const QDate& first, const QDate& second, QWidget* parent)
    : QDialog(parent), first_(new BuddhistDateEdit), second_(new BuddhistDateEdit)
{
    setWindowTitle(QStringLiteral("Choose Date"));
    first_->setDate(first);
    second_->setDate(second);
    auto* header = new QLabel(QStringLiteral(" เลือกช่วงวันที่"));
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("ช่วงวันที่")), 0, 0);
    fields->addWidget(first_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("ถึง")), 1, 0);
    fields->addWidget(second_, 1, 1);
    auto* ok = new QPushButton(QStringLiteral("ตกลง"));
    auto* cancel = new QPushButton(QStringLiteral("ยกเลิก"));
    // Enter accepts the dialog through this button.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* box = new QVBoxLayout(this);
    box->addWidget(header);
    box->addLayout(fields);
    box->addLayout(buttons);
}

// Reads the field itself, so the date is still there after the dialog has closed, and edits show
// even if it was rejected.
QDate DateRangeInputForm::first() const
{
    return first_->date();
}

QDate DateRangeInputForm::second() const
{
    return second_->date();
}

}  // namespace orvane::reports
