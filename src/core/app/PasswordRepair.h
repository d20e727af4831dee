#pragma once

#include "core/data/RecordSet.h"
#include "core/source/DataSource.h"

namespace orvane {

class PgSession;
class UiServices;

// The password repair of the HIS's users: lists `opduser` and sets one
// user's `passweb` to the MD5 digest of a new password, computed by the
// database server. Nothing else of the row changes and nothing is checked
// about the password (it is trimmed).
//
// A HOSxP database is reached through its MySQL data source, with
// upper-case hexadecimal digests when upperCaseDigest (installations that set
// USE_HOSXP_V4); a Hospital OS database (HIS name "POSTGRESQL") through the
// PostgreSQL session, where the digest stays lower-case. The source or
// session must outlive the object.
class PasswordRepair {
public:
    PasswordRepair(DataSource& his, UiServices& ui, bool upperCaseDigest);
    PasswordRepair(PgSession& his, UiServices& ui);

    RecordSet& users() { return users_; }
    void reload();  // DatabaseError when the list cannot be read
    // "Done !!!" and the list reloaded. A password with a character the
    // database cannot take is refused without naming the character.
    void setPassword(const QString& loginName, const QString& newPassword);

private:
    RecordSet run(const QString& sql, const SqlParams& params = {});

    DataSource* mysql_ = nullptr;
    PgSession* pg_ = nullptr;
    UiServices& ui_;
    bool upperCaseDigest_ = false;
    RecordSet users_;
};

}  // namespace orvane
