#pragma once

#include "core/source/DataSource.h"

namespace orvane {

// The provisional key of a new document line until its save draws the real
// one: the lines already present + the counter's next value + the number
// written as the department followed by "9999" (department 12 gives 129999);
// when that number cannot be formed, the department and a random number
// below 999999 instead.
qint64 provisionalLineId(DataSource& dw, const QString& counter, qint64 departmentId, int linesPresent);

}  // namespace orvane
