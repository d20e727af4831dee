/*
 * Fetches the stored report names that fit a LIKE pattern, sorted by name.
 */
#include "substock/ReportNames.h"

namespace orvane {

QStringList reportNames(DataSource& source, const QString& pattern)
{
    return source.sqlList(QStringLiteral("select name from reporttemplate where name like ? order by name"),
                          {pattern});
}

}  // namespace orvane
