#pragma once

#include "core/script/Value.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

namespace orvane::script {

// A function the host offers to programs under a name.
struct HostFunction {
    QString name;
    int minArgs = 0;
    int maxArgs = 0;  // -1: any number
    std::function<Value(std::vector<Value>& args)> call;
    // Bit i set: argument i is a var argument; what the call leaves in
    // args[i] is written back to the variable the program passed.
    unsigned varParams = 0;
};

// The names a host registers with one interpreter: objects (fcds, ...) and
// functions. Names are matched without regard to letter case. A later
// registration under the same name replaces the earlier one.
class HostRegistry {
public:
    void addObject(const QString& name, Value object);
    void addFunction(HostFunction function);
    // Host functions in bulk, a table of rows.
    void addFunctions(const std::vector<HostFunction>& functions);

    const Value* object(const QString& key) const;
    const HostFunction* function(const QString& key) const;

private:
    QHash<QString, Value> objects_;
    QHash<QString, HostFunction> functions_;
};

}  // namespace orvane::script
