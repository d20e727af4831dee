#pragma once

#include "core/source/DataSource.h"

namespace orvane {

class UiServices;

// Lets the user pick one value of the statement's first column from a fixed
// list (caption "กรุณาเลือกรายการ"); the chosen text, empty when cancelled.
QString pickFromSql(DataSource& source, UiServices& ui, const QString& sql, const SqlParams& params = {});

}  // namespace orvane
