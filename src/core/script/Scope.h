#pragma once

#include "core/script/Ast.h"

#include <QHash>

namespace orvane::script {

// The names declared in one routine (or in one exception handler inside it),
// looked up from the innermost scope outwards. Keys are lower case.
class Scope {
public:
    struct Symbol {
        enum class Kind { Variable, Routine } kind = Kind::Variable;
        VarRef var;
        bool readOnly = false;
        RoutineDecl* routine = nullptr;
    };

    Scope(Scope* parent, RoutineDecl& routine) : parent_(parent), routine_(routine) {}

    // False when the name is already declared in this scope.
    bool declare(const QString& key, const Symbol& symbol);
    void replace(const QString& key, const Symbol& symbol) { symbols_.insert(key, symbol); }
    const Symbol* find(const QString& key) const;       // here and outwards
    const Symbol* findLocal(const QString& key) const;  // here only
    // A new slot in the frame of this scope's routine.
    VarRef allocate(Value::Type type);
    RoutineDecl& routine() const { return routine_; }
    Scope* parent() const { return parent_; }

private:
    Scope* parent_;
    RoutineDecl& routine_;
    QHash<QString, Symbol> symbols_;
};

}  // namespace orvane::script
