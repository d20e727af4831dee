/*
 * Fetches the joined text with a single query, the code bound as a parameter.
 */
#include "core/source/GetHospitalName.h"

#include "core/source/DataSource.h"

namespace orvane {

QString getHospitalName(DataSource& source, const QString& hospitalCode)
{
    return source.sqlString(
        QStringLiteral("select concat(hosptype,\" \",name) as name from hospcode where hospcode=?"),
        {hospitalCode});
}

}  // namespace orvane
