#pragma once

#include <QString>

#include <memory>

namespace orvane {

class DataSource;
class TraceSink;
class Workspace;

// The data-centre side of a client run, supplied by the online subsystem
// (the core does not depend on it). The main window calls setUp after every
// sign-in; it fills the session's data-centre values and department.
class OnlineLink {
public:
    virtual ~OnlineLink() = default;

    // Looks up the unit's data-centre server, connects and finds the unit's
    // department; failures leave the session not connected (and are shown
    // as the online subsystem decides).
    virtual void setUp(Workspace& workspace) = 0;
    // ReconnectDataCentre (the online windows' connect step): looks the
    // server up again and connects again; a failure is shown, not thrown.
    virtual void reconnect(Workspace& workspace) = 0;
    // The data-centre source of the current sign-in; nullptr when none.
    // Windows do not keep it: a reconnect or a new sign-in replaces it
    // (they hold the workspace's DataCentreSource instead).
    virtual DataSource* source() = 0;
    // A data-centre session of the caller's own on the current sign-in's
    // server, for a tool whose "use" must not move the windows' session to
    // another database; nullptr while no sign-in has set one up. Its trace
    // lines follow setTraceSink while it lives.
    virtual std::shared_ptr<DataSource> openSession() = 0;
    // Trace lines of the data-centre client ("[DW]:" lines); nullptr stops them.
    virtual void setTraceSink(TraceSink* sink) = 0;
    // The status-bar texts: connection state (DwLabelStatus), user@host:port
    // (host_ip) and the unit's department (Depertment_idLB).
    virtual QString connectionText() const = 0;
    virtual QString hostText() const = 0;
    virtual QString departmentText() const = 0;
};

}  // namespace orvane
