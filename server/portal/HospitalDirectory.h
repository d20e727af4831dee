#pragma once

#include "core/db/MysqlSession.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvane::portal {

// One hospital_host row as the lookup hands it out (never a password: hospital
// codes are public); a null column is nullopt.
struct HospitalHost {
    std::optional<QString> host;
    std::optional<QString> port;
    std::optional<QString> netUser;
};

// The portal's own database: the data-centre address of each unit and,
// where the database has the hospcode table, the names of the units. Each
// call opens its own connection (a lookup comes once per login), so calls
// from several request threads never share one. Only fixed statements with
// bound values are sent.
class HospitalDirectory {
public:
    explicit HospitalDirectory(MysqlParams params) : params_(std::move(params)) {}

    // Throws DatabaseError.
    std::vector<HospitalHost> hostsOf(const QString& hospitalCode) const;
    // "<type> <name>" of the unit; nothing when the database has no hospcode
    // table or no row for the code. Throws DatabaseError on other failures.
    std::optional<QString> unitName(const QString& hospitalCode) const;

private:
    MysqlParams params_;
};

}  // namespace orvane::portal
