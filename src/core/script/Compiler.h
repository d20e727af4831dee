#pragma once

#include "core/script/Ast.h"
#include "core/script/CompiledProgram.h"

#include <unordered_map>

namespace orvane::script {

// Turns the tree of a resolved program into code (Code.h), once, at load.
// Each piece of code is compiled for the frame it runs in: the level of that
// frame fixes how many frames out every variable is.
class Compiler {
public:
    static std::unique_ptr<CompiledProgram> compile(const RoutineDecl& program);

private:
    void declare(const RoutineDecl& routine, CompiledProgram& out);
    void compileRoutine(const RoutineDecl& routine);

    ExprCodePtr expr(const Expr& e);
    ExprCodePtr name(const NameExpr& e);
    ExprCodePtr binary(const BinaryExpr& e);
    ExprCodePtr membership(const BinaryExpr& e);
    ExprCodePtr call(const CallExpr& e);
    ExprCodePtr routineCall(const RoutineDecl& routine, const std::vector<ExprPtr>& args, SourcePos pos);
    ExprCodePtr builtinCall(const BuiltinRoutine& builtin, const std::vector<ExprPtr>& args, SourcePos pos);
    ExprCodePtr hostCall(const NameExpr& name, const std::vector<ExprPtr>* args, SourcePos pos);
    // `pos`: the call's; errors of the object or its method are placed at the member.
    ExprCodePtr methodCall(const MemberExpr& member, const std::vector<ExprPtr>* args, SourcePos pos);
    std::vector<ExprCodePtr> exprs(const std::vector<ExprPtr>& list);
    // Set elements and case labels.
    template <class Ranges>
    std::vector<RangeCode> ranges(const Ranges& list)
    {
        std::vector<RangeCode> codes;
        codes.reserve(list.size());
        for (const auto& range : list)
            codes.push_back({expr(*range.low), range.high ? expr(*range.high) : nullptr});
        return codes;
    }

    StmtCodePtr stmt(const Stmt* s);
    StmtCodePtr stmts(const StmtList& list);
    StmtCodePtr assignment(const AssignStmt& s);
    StmtCodePtr caseOf(const CaseStmt& s);
    StmtCodePtr forLoop(const ForStmt& s);
    StmtCodePtr tryBlock(const TryStmt& s);
    TargetCodePtr target(const Expr& e);

    // The cell of a variable seen from the frame being compiled for.
    Place place(const VarRef& ref) const { return {std::max(0, level_ - ref.level), ref.slot, ref.byRef}; }

    int level_ = 0;
    std::unordered_map<const RoutineDecl*, CompiledRoutine*> routines_;
};

}  // namespace orvane::script
