#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace orvane {

// The body of the home page at this address (HTTP or HTTPS GET as the
// address says, no cache, a short time-out); nullopt when it cannot be
// fetched. Blocks: callers on the window thread run it in the background.
std::optional<QString> fetchHomePage(const QUrl& address);

}  // namespace orvane
