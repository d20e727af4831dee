#pragma once

#include <QString>

namespace orvane {

class DataSource;
class UiServices;
struct SessionState;

// Access rights of the signed-in user, held as free text in
// opduser.accessright (e.g. "[][DS_STOCKIN]"). Every name checked is
// registered in accessoperation ("Access_" + name) on first use. A database
// without any opduser row grants every right.
class AccessRights {
public:
    AccessRights(DataSource& source, SessionState& session) : source_(source), session_(session) {}

    // True when the upper-cased name, or "ADMIN", occurs anywhere in the
    // user's upper-cased rights text; false when the user has no row.
    // Records the name as the session's last access right. Throws
    // DatabaseError when the database cannot be read.
    bool checkAccessRight(const QString& accessName);

    // "Access denied", a line break, then the right last checked.
    QString accessDeniedText() const;
    void showAccessDenied(UiServices& ui) const;

private:
    void registerRight(const QString& accessName);

    DataSource& source_;
    SessionState& session_;
};

}  // namespace orvane
