#pragma once

#include "core/data/RecordSet.h"
#include "core/db/DatabaseError.h"
#include "core/script/HostRegistry.h"
#include "core/script/ScriptError.h"

#include <utility>

namespace orvane {

// An error of the host as programs see it: the interpreter knows nothing of
// databases, so the host turns a DatabaseError or a RecordSetError into an
// EDatabaseError with the same message (`on E: EDatabaseError do`).
class HostError : public script::ScriptError {
public:
    using ScriptError::ScriptError;
};

// Runs one step of the host (a host function, a record-set member),
// raising its database and record-set faults as HostError.
template <class F>
auto asHostCall(F&& step) -> decltype(step())
{
    try {
        return step();
    } catch (const DatabaseError& e) {
        throw HostError(e.message(), QStringLiteral("EDatabaseError"));
    } catch (const RecordSetError& e) {
        throw HostError(QString::fromUtf8(e.what()), QStringLiteral("EDatabaseError"));
    }
}

// The same function, its faults raised as HostError.
inline script::HostFunction asHostFunction(script::HostFunction function)
{
    function.call = [call = std::move(function.call)](std::vector<script::Value>& args) {
        return asHostCall([&] { return call(args); });
    };
    return function;
}

}  // namespace orvane
