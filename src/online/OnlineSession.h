#pragma once

#include "core/util/SessionState.h"
#include "online/DataCentreLookup.h"
#include "online/DataCentreSettings.h"
#include "online/DwSource.h"

#include <memory>

namespace orvane {

class UiServices;

// The status-bar texts of the online session.
struct OnlineStatus {
    QString dwLabelStatus;    // "Connected " or "Not Connect"
    QString hostIp;           // DwUser "@" DwHost ":" DwPort
    QString departmentLabel;  // "id:name" of the unit's department, or a notice
};

// The online session of one signed-in session: looks up the unit's
// data-centre server by its hospital code, builds the client (DwSource) and
// connects, and finds the unit's department on the server. Owns the client;
// the session values live in the caller's SessionState.
class OnlineSession {
public:
    static const QString kConnected;     // "Connected "
    static const QString kNotConnected;  // "Not Connect"
    static const QString kNotOnline;     // the department text before a connection
    static const QString kNoDepartment;  // told when the server has no department for the unit

    OnlineSession(SessionState& session, QString serviceBaseUrl);

    // The set-up run at the end of every login. A failed lookup request is
    // shown through `ui` and ends the set-up (the status keeps its texts); a
    // failed connection is silent.
    void setUp(UiServices& ui);
    // ReconnectDataCentre: look up again and connect again. A failed lookup
    // request is thrown (DataCentreLookupError) to the caller.
    void reconnect();

    // LookupDataCentre: clears the session's data-centre values, asks the web
    // service and sets them, the password from the local settings when they
    // hold one; true when a host and a port came back.
    bool lookupDataCentre();
    // DWCheckConnection: signs in unless connected; success sets dwConnected.
    void checkConnection();

    // The client of the current set-up; nullptr before the first one. Its
    // requests fail with DatabaseError while the server cannot be reached.
    DwSource* source() { return source_.get(); }
    const OnlineStatus& status() const { return status_; }

    // Connect and read time-outs of the clients built from now on.
    void setTimeouts(std::chrono::seconds connect, std::chrono::seconds read);
    // The workstation's own data-centre settings (password, TLS, authority),
    // used by the look-ups and clients from now on.
    void setLocalSettings(DataCentreSettings local) { local_ = std::move(local); }

private:
    void rebuildClient();
    void readDepartment(UiServices& ui);

    SessionState& session_;
    DataCentreLookup lookup_;
    DataCentreSettings local_;
    std::unique_ptr<DwSource> source_;
    OnlineStatus status_;
    std::chrono::seconds connectTimeout_{10};
    std::chrono::seconds readTimeout_{120};
};

}  // namespace orvane
