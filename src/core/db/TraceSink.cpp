/*
 * Builds a trace line from its parts, with the time given to the millisecond.
 */
#include "core/db/TraceSink.h"

namespace orvane {

QString TraceSink::line(QLatin1StringView prefix, QStringView statement, const QDateTime& at)
{
    return QString(prefix) + at.toString(QStringLiteral("yyyyMMdd hh:mm:ss.zzz")) + QLatin1Char(':') +
           statement.toString();
}

}  // namespace orvane
