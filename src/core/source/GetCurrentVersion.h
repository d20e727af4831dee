#pragma once

#include <QString>

#include <chrono>

namespace orvane {

// The newest published version of a program, asked of the maker's web
// service (serviceBaseUrl + "datacenter/active/getcurrentversion.php"), the
// reply trimmed. Never throws: any failure (no address, no connection, time-out,
// an HTTP error) gives "0".
QString getCurrentVersion(const QString& serviceBaseUrl, const QString& programName,
                          std::chrono::seconds timeout = std::chrono::seconds(10));

}  // namespace orvane
