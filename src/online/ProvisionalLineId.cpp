/*
 * Adds the lines already present to a counter's next value, so that successive new lines get
 * different provisional keys while the counter stands still.
 */
#include "online/ProvisionalLineId.h"

#include <QRandomGenerator>

namespace orvane {

qint64 provisionalLineId(DataSource& dw, const QString& counter, qint64 departmentId, int linesPresent)
{
    const qint64 next = dw.peekSerialNumber(counter);
    bool ok = false;
    const qint64 tail = (QString::number(departmentId) + QStringLiteral("9999")).toLongLong(&ok);
    if (ok)
        return linesPresent + next + tail;
    return linesPresent + next + departmentId + QRandomGenerator::global()->bounded(999999);
}

}  // namespace orvane
