/*
 * Edits which departments each user may use. all_ holds the grants of all users in memory, and
 * granted_ is a view of it for the chosen user, rebuilt after each change. grant() and revoke()
 * work on all_, and the database is written only by save(). open() has to run first, as it fills
 * the lists that the other methods search.
 */
#include "substock/PermissionSubStock.h"

#include "core/source/SaveWhole.h"
#include "substock/ViewField.h"

namespace orvane {

void PermissionSubStock::open()
{
    users_ = source_.getDataSet(QStringLiteral("select loginname, name from opduser order by name"));
    departments_ = source_.getDataSet(QStringLiteral(
        "select department_id, department_name from stock_department order by department_name"));
    // The column order counts: later code reads loginname as column 0 and department_id as column
    // 1.
    all_ = source_.getDataSet(QStringLiteral("select loginname, department_id from ds_subpermission"));
    chooseUser(users_.isEmpty() ? QString() : users_.valueAt(0, 0).toString());
}

// The returned reference is to granted_, whose content is replaced at the next choice, grant or
// revocation.
RecordSet& PermissionSubStock::chooseUser(const QString& login)
{
    user_ = login;
    showGranted();
    return granted_;
}

void PermissionSubStock::showGranted()
{
    granted_ = RecordSet({viewField(QStringLiteral("department_id"), FieldType::Int64),
                          viewField(QStringLiteral("department_name"), FieldType::String, 200)});
    for (int r = 0; r < all_.rowCount(); ++r) {
        if (all_.valueAt(r, 0).toString() != user_)
            continue;
        const qint64 id = all_.valueAt(r, 1).toLongLong();
        // A grant whose department is not in the list is still shown, with an empty name, and can
        // be revoked by its id.
        QString name;
        for (int d = 0; d < departments_.rowCount(); ++d)
            if (departments_.valueAt(d, 0).toLongLong() == id)
                name = departments_.valueAt(d, 1).toString();
        granted_.appendRow({id, name}, false);
    }
    granted_.first();
}

void PermissionSubStock::grant(const QString& departmentName)
{
    if (user_.isEmpty() || !departments_.locate(u"department_name", departmentName))
        return;
    const qint64 id = departments_.value(u"department_id").toLongLong();
    // A department the user already has is not added twice.
    for (int r = 0; r < all_.rowCount(); ++r)
        if (all_.valueAt(r, 0).toString() == user_ && all_.valueAt(r, 1).toLongLong() == id)
            return;
    all_.append();
    all_.setValue(u"loginname", user_);
    all_.setValue(u"department_id", id);
    all_.post();
    showGranted();
}

void PermissionSubStock::revoke(qint64 departmentId)
{
    for (int r = 0; r < all_.rowCount(); ++r)
        if (all_.valueAt(r, 0).toString() == user_ && all_.valueAt(r, 1).toLongLong() == departmentId) {
            all_.moveTo(r);
            all_.remove();
            // Stops here, since the removal shifts the rows that the loop would visit next.
            break;
        }
    showGranted();
}

void PermissionSubStock::save()
{
    saveWhole(source_, all_, QStringLiteral("select * from ds_subpermission"));
    // Comes after the write, so if saveWhole() throws, the changes are still pending.
    all_.mergeChangeLog();
}

}  // namespace orvane
