#pragma once

#include <QString>

namespace orvane {

// The values of one signed-in session: who is signed in, which unit and
// database, which data-centre server. The application owns one per session
// and hands it to what needs it; tests and servers hold their own. Plain
// values, no locking: one session is used by one thread.
struct SessionState {
    QString programName = QStringLiteral("ORVANE");  // sent to the maker's web service

    QString currentLoginName;  // opduser.loginname as typed at login
    QString currentUserName;   // opduser.name; shown in the status bar
    QString hospitalCode;      // opdconfig.hospitalcode; "" when it cannot be read
    QString hospitalName;      // opdconfig.hospitalname; "" when it cannot be read

    QString dbServerName;  // the MySQL server and database actually opened
    QString dbName;

    QString dwHost;  // the data-centre server of the unit
    int dwPort = 0;
    QString dwUser;
    QString dwPassword;  // never logged or shown
    bool dwConnected = false;
    int dwDepartmentId = 0;  // the unit's department on the data-centre server

    QString lastAccessRight;  // the access name last checked
};

}  // namespace orvane
