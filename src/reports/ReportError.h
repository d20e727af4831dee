#pragma once

#include <stdexcept>

namespace orvane::reports {

// A stored report that cannot be printed: unknown name, a parameter entry
// whose position is not "start-length" or lies outside the SQL, a template
// that is missing. The message is shown to the user as it is.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace orvane::reports
