/*
 * Holds the client's online session and passes the workspace's calls on to it. setUp() and
 * reconnect() both go through make(), which creates the session once and reloads the local
 * settings each time; before that, source() is null and the texts show placeholders. The trace
 * sink is remembered here so that later sources can be given it too.
 */
#include "OnlineSessionLink.h"

#include "core/app/Workspace.h"
#include "core/util/UiServices.h"

namespace orvane {

void OnlineSessionLink::make(Workspace& workspace)
{
    if (!online_)
        online_ =
            std::make_unique<OnlineSession>(workspace.session(), workspace.deployment().serviceBaseUrl());
    // The workstation's own data-centre settings, read afresh at every use.
    online_->setLocalSettings(DataCentreSettings::load(workspace.settings(), workspace.cipher()));
}

void OnlineSessionLink::setUp(Workspace& workspace)
{
    make(workspace);
    online_->setUp(workspace.ui());
    setTraceSink(trace_);
}

void OnlineSessionLink::reconnect(Workspace& workspace)
{
    make(workspace);
    try {
        online_->reconnect();
    } catch (const std::exception& error) {
        workspace.ui().error(QString::fromUtf8(error.what()));
    }
    // Runs after a failed reconnect too, so whichever source is there now has the trace sink.
    setTraceSink(trace_);
}

DataSource* OnlineSessionLink::source()
{
    return online_ ? online_->source() : nullptr;
}

std::shared_ptr<DataSource> OnlineSessionLink::openSession()
{
    // The new session needs the endpoint of the main source, so without one there is nothing to
    // open.
    if (!source())
        return nullptr;
    auto session = std::make_shared<DwSource>(online_->source()->endpoint());
    session->setTraceSink(trace_);
    // Only weak references are kept: the caller owns the session, and entries whose session is
    // gone are dropped before the new one is added.
    std::erase_if(ownSessions_, [](const std::weak_ptr<DwSource>& s) { return s.expired(); });
    ownSessions_.push_back(session);
    return session;
}

void OnlineSessionLink::setTraceSink(TraceSink* sink)
{
    trace_ = sink;
    if (online_ && online_->source())
        online_->source()->setTraceSink(sink);
    for (const std::weak_ptr<DwSource>& own : ownSessions_)
        if (const auto session = own.lock())
            session->setTraceSink(sink);
}

QString OnlineSessionLink::connectionText() const
{
    const QString text = online_ ? online_->status().dwLabelStatus : QString();
    return text.isEmpty() ? OnlineSession::kNotConnected : text;
}

QString OnlineSessionLink::hostText() const
{
    const QString text = online_ ? online_->status().hostIp : QString();
    return text.isEmpty() ? QStringLiteral("IP:PORT") : text;
}

QString OnlineSessionLink::departmentText() const
{
    const QString text = online_ ? online_->status().departmentLabel : QString();
    return text.isEmpty() ? QStringLiteral("00") : text;
}

}  // namespace orvane
