#pragma once

#include <QDateTime>
#include <QString>

namespace orvane {

// Where statement trace lines go (the trace window, when it is open). A
// session without a sink traces nothing.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    // One line, to be shown above every earlier one.
    virtual void addLine(const QString& line) = 0;

    // prefix + "yyyymmdd hh:nn:ss.zzz" + ":" + statement, e.g. "MySQL:20240131 08:05:09.042:select 1".
    static QString line(QLatin1StringView prefix, QStringView statement,
                        const QDateTime& at = QDateTime::currentDateTime());
};

inline constexpr QLatin1StringView kMysqlTracePrefix("MySQL:");
inline constexpr QLatin1StringView kPostgresTracePrefix("POSSQL:");

}  // namespace orvane
