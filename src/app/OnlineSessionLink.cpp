#include "OnlineSessionLink.h"

#include "core/app/Workspace.h"

namespace orvane {

void OnlineSessionLink::setUp(Workspace& workspace)
{
    if (!online_)
        online_ =
            std::make_unique<OnlineSession>(workspace.session(), workspace.deployment().serviceBaseUrl());
    online_->setUp(workspace.ui());
    setTraceSink(trace_);
}

DataSource* OnlineSessionLink::source()
{
    return online_ ? online_->source() : nullptr;
}

void OnlineSessionLink::setTraceSink(TraceSink* sink)
{
    trace_ = sink;
    if (online_ && online_->source())
        online_->source()->setTraceSink(sink);
}

QString OnlineSessionLink::connectionText() const
{
    return online_ ? online_->status().dwLabelStatus : OnlineSession::kNotConnected;
}

QString OnlineSessionLink::hostText() const
{
    return online_ ? online_->status().hostIp : QStringLiteral("IP:PORT");
}

QString OnlineSessionLink::departmentText() const
{
    return online_ ? online_->status().departmentLabel : QStringLiteral("00");
}

}  // namespace orvane
