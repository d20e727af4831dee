#pragma once

#include "core/app/OnlineLink.h"
#include "online/OnlineSession.h"

#include <memory>
#include <vector>

namespace orvane {

// The main window's data-centre link over the online subsystem's session
// set-up. The session (and its client) is made at the first sign-in and set
// up again at every later one; the trace window follows each new client.
class OnlineSessionLink : public OnlineLink {
public:
    void setUp(Workspace& workspace) override;
    void reconnect(Workspace& workspace) override;
    DataSource* source() override;
    std::shared_ptr<DataSource> openSession() override;
    void setTraceSink(TraceSink* sink) override;
    QString connectionText() const override;
    QString hostText() const override;
    QString departmentText() const override;

private:
    void make(Workspace& workspace);

    std::unique_ptr<OnlineSession> online_;
    std::vector<std::weak_ptr<DwSource>> ownSessions_;
    TraceSink* trace_ = nullptr;
};

}  // namespace orvane
