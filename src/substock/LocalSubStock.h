#pragma once

#include <QtGlobal>

namespace orvane::localsubstock {

// The sub-stock kept in the local database: its receipts, card lines, lot
// picker, product list and month summaries are those of department 1, which
// receives from main store 1. The same database may also hold the
// data-centre rows of other departments (a hospital's server is its HIS
// database); every read of the local sub-stock names its department.
inline constexpr qint64 kDepartmentId = 1;
inline constexpr qint64 kWarehouseId = 1;

}  // namespace orvane::localsubstock
