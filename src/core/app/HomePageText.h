#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace orvane {

// The body of the home page at this address (HTTP GET, no cache, a short
// time-out); nullopt when it cannot be fetched.
std::optional<QString> fetchHomePage(const QUrl& address);

}  // namespace orvane
