#pragma once

#include "core/script/Ast.h"
#include "core/script/Scope.h"

#include <vector>

namespace orvane::script {

// Decides what every name of a parsed program means and gives every
// variable its frame slot: declarations of the routine first, then the
// enclosing routines, the program, the run-time library and its constants;
// any other name is left to the host at run time. Faults the text alone
// shows (wrong number of arguments, a constant assigned to, break outside a
// loop, ...) are added to `diagnostics`.
class Resolver {
public:
    explicit Resolver(std::vector<Diagnostic>& diagnostics) : diagnostics_(diagnostics) {}
    void resolveProgram(RoutineDecl& program);

private:
    void resolveRoutine(RoutineDecl& routine, Scope* outer);
    static void startValue(RoutineDecl& routine, int slot, const TypeRef& type);
    void resolveStatements(StmtList& list, Scope& scope);
    void resolveStatement(Stmt* stmt, Scope& scope);
    void resolveTry(TryStmt& stmt, Scope& scope);
    void resolveExpr(Expr* expr, Scope& scope);
    void resolveExprKind(Expr* expr, Scope& scope);
    void resolveName(NameExpr& name, Scope& scope, bool called);
    void resolveCall(CallExpr& call, Scope& scope);
    void resolveTarget(Expr& target, Scope& scope);
    bool isVariable(const Expr& expr) const;
    bool isAssignable(const Expr& expr) const;
    bool isSimple(const Expr& expr) const;
    void markAppend(AssignStmt& stmt);
    void error(SourcePos pos, const QString& message);

    std::vector<Diagnostic>& diagnostics_;
    int loopDepth_ = 0;
};

}  // namespace orvane::script
