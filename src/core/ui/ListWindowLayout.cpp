/*
 * Supplies the common pieces of list windows: a vertical split of documents over lines, a
 * date-range search row, and the default dates for it. The widgets passed in are placed into group
 * boxes, and so get new Qt parents.
 */
#include "core/ui/ListWindowLayout.h"

#include "core/ui/BuddhistDateEdit.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace orvane {

QSplitter* makeDocumentsOverLines(const QString& documentsTitle, QWidget* documents, QWidget* lines,
                                  QWidget* parent)
{
    auto* split = new QSplitter(Qt::Vertical, parent);
    auto* top = new QGroupBox(documentsTitle, split);
    (new QVBoxLayout(top))->addWidget(documents);
    auto* bottom = new QGroupBox(QStringLiteral("รายละเอียด"), split);
    (new QVBoxLayout(bottom))->addWidget(lines);
    return split;
}

QHBoxLayout* addDateRangeSearch(QBoxLayout& windowLayout, BuddhistDateEdit& from, BuddhistDateEdit& to,
                                QWidget* parent)
{
    auto* search = new QGroupBox(QStringLiteral("ค้นหา"), parent);
    // The row is the layout of the group box, so controls the caller adds to it later land after
    // the second date, inside the same box.
    auto* row = new QHBoxLayout(search);
    row->addWidget(new QLabel(QStringLiteral("วันที่ระหว่างวันที่"), parent));
    row->addWidget(&from);
    row->addWidget(new QLabel(QStringLiteral("ถึง"), parent));
    row->addWidget(&to);
    // Wide enough for a Buddhist-era date.
    from.setMinimumWidth(130);
    to.setMinimumWidth(130);
    windowLayout.addWidget(search);
    return row;
}

void setLastSevenDays(BuddhistDateEdit& from, BuddhistDateEdit& to)
{
    // Today is read once, so both ends come from the same date even when midnight passes between
    // the two calls.
    const QDate today = QDate::currentDate();
    from.setDate(today.addDays(-7));
    to.setDate(today);
}

}  // namespace orvane
