#pragma once

#include "core/data/RecordSet.h"

namespace orvane {

class DataSource;
class UiServices;

// The password repair of the HIS's users: lists `opduser` and sets one
// user's `passweb` to the MD5 digest of a new password, computed by the
// database server (upper-case hexadecimal when upperCaseDigest, for
// installations that set USE_HOSXP_V4). Nothing else of the row changes and
// nothing is checked about the password (it is trimmed).
class PasswordRepair {
public:
    PasswordRepair(DataSource& his, UiServices& ui, bool upperCaseDigest);

    RecordSet& users() { return users_; }
    void reload();  // DatabaseError when the list cannot be read
    // "Done !!!" and the list reloaded.
    void setPassword(const QString& loginName, const QString& newPassword);

private:
    DataSource& his_;
    UiServices& ui_;
    bool upperCaseDigest_;
    RecordSet users_;
};

}  // namespace orvane
