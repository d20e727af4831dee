#pragma once

#include <QString>

namespace orvane {

class DataSource;

// The facility type and name of a health facility (table hospcode) joined by
// a blank; empty when the code is unknown. Throws DatabaseError.
QString getHospitalName(DataSource& source, const QString& hospitalCode);

}  // namespace orvane
