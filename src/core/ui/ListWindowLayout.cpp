#include "core/ui/ListWindowLayout.h"

#include "core/ui/BuddhistDateEdit.h"

#include <QDate>
#include <QGroupBox>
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

void setLastSevenDays(BuddhistDateEdit& from, BuddhistDateEdit& to)
{
    const QDate today = QDate::currentDate();
    from.setDate(today.addDays(-7));
    to.setDate(today);
}

}  // namespace orvane
