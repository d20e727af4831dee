/*
 * Answers from ds_subpermission whether a login may issue from one sub-stock, and which sub-stocks
 * it can be offered.
 */
#include "substock/SubStockPermission.h"

namespace orvane::substockpermission {

const QString kNotPermitted = QStringLiteral("ไม่มีสิทธิ์จ่ายสินค้าจากคลังย่อยนี้");

bool mayIssue(DataSource& source, const QString& login, qint64 departmentId)
{
    return source.sqlInteger(QStringLiteral("select count(*) from ds_subpermission where loginname=? and "
                                            "department_id=?"),
                             {login, departmentId}) > 0;
}

RecordSet departments(DataSource& source, const QString& login)
{
    // The subquery, unlike a join, lists a sub-stock once even if the grant is stored twice. A
    // grant for a department missing from stock_department gives no row.
    return source.getDataSet(
        QStringLiteral("select d.department_id, d.department_name from stock_department d "
                       "where d.department_id in (select p.department_id from ds_subpermission p where "
                       "p.loginname=?) order by d.department_name"),
        {login});
}

}  // namespace orvane::substockpermission
