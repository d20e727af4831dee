#pragma once

#include "core/source/DataSource.h"

namespace orvane {

// Who may issue from which sub-stock, behind PermissionSubStockForm: the HIS
// users, and for the user chosen the sub-stocks granted (ds_subpermission).
// Grants and removals are kept until save(), which writes them in one
// transaction. DatabaseError from the source, which outlives the object.
class PermissionSubStock {
public:
    explicit PermissionSubStock(DataSource& source) : source_(source) {}

    // The users (loginname, name), the sub-stocks (department_id,
    // department_name) and every grant.
    void open();
    RecordSet& users() { return users_; }
    const RecordSet& departments() const { return departments_; }

    // The grants of one user: department_id, department_name.
    RecordSet& chooseUser(const QString& login);
    RecordSet& granted() { return granted_; }
    const QString& user() const { return user_; }
    // Grants the chosen user the sub-stock of that name (nothing when it is
    // unknown or granted already).
    void grant(const QString& departmentName);
    void revoke(qint64 departmentId);

    // "บันทึกรายการ".
    void save();

private:
    void showGranted();

    DataSource& source_;
    RecordSet users_;
    RecordSet departments_;
    RecordSet all_;
    RecordSet granted_;
    QString user_;
};

}  // namespace orvane
