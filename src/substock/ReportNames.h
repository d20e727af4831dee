#pragma once

#include "core/source/DataSource.h"

namespace orvane {

// The names of the stored reports matching a LIKE pattern
// ("CUSTOM-ORVANE4-%"), in order: the forms a window's report combo offers.
QStringList reportNames(DataSource& source, const QString& pattern);

}  // namespace orvane
