#pragma once

#include "core/script/Ast.h"
#include "core/script/BuiltinRoutine.h"
#include "core/script/HostRegistry.h"
#include "core/script/ValueStack.h"

#include <vector>

namespace orvane::script {

// Runs a resolved program by walking its tree. One Evaluator runs one
// program once; it keeps nothing between runs. Run-time faults and uncaught
// `raise` leave run() as ScriptError with the place in the program.
class Evaluator {
public:
    Evaluator(const RoutineDecl& program, const HostRegistry& registry, RuntimeContext& context);
    void run();

private:
    enum class Flow { Normal, Break, Continue, Exit };

    struct Frame {
        Value* cells;
        Value** refs;
        Frame* parent;
        int level;
    };

    Flow exec(const Stmt* stmt, Frame& frame);
    Flow execList(const StmtList& list, Frame& frame);
    Flow execAssign(const AssignStmt& s, Frame& frame);
    Flow execCase(const CaseStmt& s, Frame& frame);
    Flow execFor(const ForStmt& s, Frame& frame);
    Flow execTry(const TryStmt& s, Frame& frame);
    void execRaise(const RaiseStmt& s, Frame& frame);

    Value eval(const Expr* expr, Frame& frame);
    // For expressions the resolver marked isInteger.
    qint64 evalInteger(const Expr* expr, Frame& frame);
    bool evalCondition(const Expr* expr, Frame& frame);
    // The value of a variable or literal in place, anything else in `temp`.
    const Value& operand(const Expr* expr, Frame& frame, Value& temp);
    Value evalName(const NameExpr& name, Frame& frame);
    Value evalMember(const MemberExpr& member, Frame& frame);
    Value evalUnary(const UnaryExpr& e, Frame& frame);
    Value evalCall(const CallExpr& call, Frame& frame);
    Value evalBinary(const BinaryExpr& e, Frame& frame);
    Value evalIn(const BinaryExpr& e, Frame& frame);
    Value evalIs(const BinaryExpr& e, Frame& frame);
    Value evalIndex(const IndexExpr& e, Frame& frame);
    Value evalSet(const SetExpr& e, Frame& frame);
    void assign(const Expr& target, Value value, Frame& frame);

    Value& variable(const VarRef& ref, Frame& frame)
    {
        Frame* f = &frame;
        while (f->level > ref.level)
            f = f->parent;
        return ref.byRef ? *f->refs[ref.slot] : f->cells[ref.slot];
    }
    // Counts one loop turn or call; throws ScriptStopped past the limit.
    void step(SourcePos pos)
    {
        if (++steps_ > context_.stepLimit)
            throw ScriptStopped(context_.stepLimit, pos);
    }
    void initFrame(const RoutineDecl& routine, Frame& frame);
    Value callRoutine(const RoutineDecl& routine, const std::vector<ExprPtr>& args, Frame& caller,
                      SourcePos pos);
    Value callBuiltin(const BuiltinRoutine& builtin, const std::vector<ExprPtr>& args, Frame& frame,
                      SourcePos pos);
    Value callHost(const NameExpr& name, const std::vector<ExprPtr>* args, Frame& frame, SourcePos pos);
    Value callMethod(const MemberExpr& member, const std::vector<ExprPtr>* args, Frame& frame);
    ScriptObject& objectOf(const Value& value, SourcePos pos);
    std::vector<Value> evalArgs(const std::vector<ExprPtr>& args, Frame& frame);

    const RoutineDecl& program_;
    const HostRegistry& registry_;
    RuntimeContext& context_;
    ValueStack stack_;
    std::vector<ScriptError> handling_;  // exceptions whose handlers are running
    int depth_ = 0;
    std::uint64_t steps_ = 0;
};

}  // namespace orvane::script
