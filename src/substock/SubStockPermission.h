#pragma once

#include "core/source/DataSource.h"

namespace orvane {

// Who may issue from which local sub-stock (ds_subpermission): a row
// (loginname, department_id) lets that login issue from that sub-stock.
namespace substockpermission {

// "ไม่มีสิทธิ์จ่ายสินค้าจากคลังย่อยนี้": the refusal of an issue's save.
extern const QString kNotPermitted;

bool mayIssue(DataSource& source, const QString& login, qint64 departmentId);
// The sub-stocks the login may issue from: department_id, department_name,
// in order of name.
RecordSet departments(DataSource& source, const QString& login);

}  // namespace substockpermission

}  // namespace orvane
