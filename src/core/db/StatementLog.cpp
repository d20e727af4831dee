/*
 * Each recorded text enters the short recent list first; only then is it tested for the
 * data-changing list, so a text left out there still shows among the recent ones.
 */
#include "core/db/StatementLog.h"

#include <array>

namespace orvane {

void StatementLog::record(const QString& text)
{
    recent_.prepend(text);
    if (recent_.size() > 3)
        recent_.removeLast();

    // The HIS's own replication log is written by the HIS, not tracked here.
    if (text.contains(QLatin1String(" `replicate_log` ")))
        return;
    static constexpr std::array<QLatin1StringView, 5> kDataChanging = {
        QLatin1StringView("INSERT"), QLatin1StringView("UPDATE"), QLatin1StringView("DELETE"),
        QLatin1StringView("ALTER"), QLatin1StringView("TRUNCATE")};
    const QString upper = text.trimmed().toUpper();
    for (const auto keyword : kDataChanging) {
        if (upper.startsWith(keyword)) {
            // Making room before appending holds the list at its cap: the 10001st entry pushes out
            // the first.
            if (dataChanging_.size() >= kMaxDataChanging)
                dataChanging_.removeFirst();
            dataChanging_.append(upper);
            return;
        }
    }
}

}  // namespace orvane
