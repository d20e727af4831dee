/*
 * Executes a program by walking its syntax tree directly. run() sets up the cells of the main
 * program, the exec functions carry out statements, and the eval functions turn expressions into
 * Values. Break, continue and exit travel upwards as a Flow result, while script errors travel as
 * C++ exceptions. Variables live in cells on the shared stack_, and a chain of parent frames lets
 * nested routines reach the variables around them. depth_ counts active routine calls and
 * handling_ holds the errors whose except blocks are running; both are restored by destructors, so
 * an exception leaves them balanced.
 */
#include "core/script/Evaluator.h"

#include "core/script/ExceptionObject.h"
#include "core/script/Operators.h"
#include "core/script/ScriptArray.h"
#include "core/script/ScriptHost.h"

namespace orvane::script {

namespace {

// Script calls recurse through C++ calls, so this also bounds the native stack. With 1000 routines
// active, the next call raises EStackOverflow.
constexpr int kMaxDepth = 1000;

// Runs f; any error leaving it becomes a ScriptError that knows its place.
// The host raises its own faults as ScriptErrors (HostError) of the class
// programs test for; anything else keeps its message as an Exception.
template <class F>
auto located(SourcePos pos, F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (ScriptError& e) {
        // Nested located() calls each pass through here. The innermost one sees the error first,
        // so its position is the one that stays.
        e.setPosIfUnknown(pos);
        throw;
    } catch (const ScriptSyntaxError&) {
        // Passed on unchanged, so that the general handler below cannot turn a syntax error into
        // an Exception that a script could catch.
        throw;
    } catch (const std::exception& e) {
        // Covers library errors too: an index list with no entries makes index.at(0) throw
        // std::out_of_range, which reaches the script as an Exception.
        throw ScriptError(QString::fromUtf8(e.what()), QStringLiteral("Exception"), pos);
    }
}

// Only the decrement is here. callRoutine raises the counter itself just before it creates the
// guard.
struct DepthGuard {
    int& depth;
    ~DepthGuard() { --depth; }
};

// Cells are taken and given back in strict nesting order, also when an exception unwinds. Frames
// and by-reference parameters keep raw pointers into these cells, so a later push must not move
// cells already handed out.
struct FrameCells {
    ValueStack& stack;
    std::size_t count;
    Value* values;
    FrameCells(ValueStack& s, std::size_t n) : stack(s), count(n), values(s.push(n)) {}
    ~FrameCells() { stack.pop(count); }
};

// Evaluating such an expression runs no script code and changes no variable, so a reference to
// another operand stays valid meanwhile.
bool isPlain(const Expr* e)
{
    return e->kind == ExprKind::Literal ||
           (e->kind == ExprKind::Name && static_cast<const NameExpr*>(e)->nameKind == NameKind::Variable);
}

}  // namespace

Evaluator::Evaluator(const RoutineDecl& program, const HostRegistry& registry, RuntimeContext& context)
    : program_(program), registry_(registry), context_(context)
{}

void Evaluator::run()
{
    FrameCells cells(stack_, std::size_t(program_.slotCount));
    // The outermost frame has no parent and no by-reference parameters. Its level 0 is where the
    // parent search in callRoutine ends.
    Frame frame{cells.values, nullptr, nullptr, 0};
    initFrame(program_, frame);
    // A program without a body of its own starts at the routine entryPoint picks. The program
    // frame is passed as the caller, which keeps the global variables reachable. With neither,
    // only the initializers run.
    if (program_.body)
        execList(program_.body->body, frame);
    else if (const RoutineDecl* main = entryPoint(program_))
        callRoutine(*main, {}, frame, main->pos);
}

// The order matters: plain start values and arrays come first, because the initializer expressions
// at the end may read them.
void Evaluator::initFrame(const RoutineDecl& routine, Frame& frame)
{
    for (const auto& [slot, value] : routine.initialValues)
        frame.cells[slot] = value;
    for (int slot : routine.dynamicArrays)
        frame.cells[slot] = defaultValue(Value::Type::Array);
    // Each entry into a routine builds new arrays, so recursive calls do not share them. Bounds 1
    // to 10 give 10 - 1 + 1 = 10 elements, with 1 as the first index.
    for (const VarDecl* array : routine.arrays)
        frame.cells[array->slot] = Value(std::make_shared<ScriptArray>(
            array->type.low, std::size_t(array->type.high - array->type.low + 1), array->type.element));
    // Evaluated in list order in the new frame, so a later initializer sees the result of an
    // earlier one. A failed conversion is reported at the variable.
    for (const VarDecl* v : routine.initializers)
        frame.cells[v->slot] =
            located(v->pos, [&] { return eval(v->init.get(), frame).coerce(v->type.type); });
}

Evaluator::Flow Evaluator::execList(const StmtList& list, Frame& frame)
{
    for (const StmtPtr& s : list) {
        const Flow flow = exec(s.get(), frame);
        // The rest of the list is skipped. Loops consume Break and Continue, while Exit goes up
        // until the routine ends.
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

Evaluator::Flow Evaluator::exec(const Stmt* stmt, Frame& frame)
{
    // An if without an else passes a null branch here.
    if (!stmt)
        return Flow::Normal;
    switch (stmt->kind) {
        case StmtKind::Assign:
            return execAssign(static_cast<const AssignStmt&>(*stmt), frame);
        case StmtKind::Call: {
            const Expr* e = static_cast<const CallStmt&>(*stmt).expr.get();
            // A member standing alone as a statement is a method call without arguments. Going
            // through eval would read it as a property with get() instead of calling it.
            if (e->kind == ExprKind::Member)
                callMethod(static_cast<const MemberExpr&>(*e), nullptr, frame);
            else
                eval(e, frame);
            return Flow::Normal;
        }
        case StmtKind::If: {
            const auto& s = static_cast<const IfStmt&>(*stmt);
            const bool yes = evalCondition(s.condition.get(), frame);
            return exec(yes ? s.thenBranch.get() : s.elseBranch.get(), frame);
        }
        case StmtKind::Case:
            return execCase(static_cast<const CaseStmt&>(*stmt), frame);
        case StmtKind::For:
            return execFor(static_cast<const ForStmt&>(*stmt), frame);
        case StmtKind::While: {
            const auto& s = static_cast<const WhileStmt&>(*stmt);
            // Continue needs no case of its own: it ends the body and control returns to this
            // test. step runs on each pass, even when the body is empty.
            while (evalCondition(s.condition.get(), frame)) {
                step(s.pos);
                const Flow flow = exec(s.body.get(), frame);
                if (flow == Flow::Break)
                    break;
                if (flow == Flow::Exit)
                    return flow;
            }
            return Flow::Normal;
        }
        case StmtKind::Repeat: {
            const auto& s = static_cast<const RepeatStmt&>(*stmt);
            // The body runs at least once and the loop ends when the condition becomes true.
            // Continue still reaches that test, while Break skips it.
            for (;;) {
                step(s.pos);
                const Flow flow = execList(s.body, frame);
                if (flow == Flow::Break)
                    break;
                if (flow == Flow::Exit)
                    return flow;
                if (evalCondition(s.condition.get(), frame))
                    break;
            }
            return Flow::Normal;
        }
        case StmtKind::Block:
            return execList(static_cast<const BlockStmt&>(*stmt).body, frame);
        case StmtKind::Try:
            return execTry(static_cast<const TryStmt&>(*stmt), frame);
        case StmtKind::Raise:
            execRaise(static_cast<const RaiseStmt&>(*stmt), frame);
            // Not reached, since execRaise leaves by an exception on every path.
            return Flow::Normal;
        case StmtKind::Exit: {
            const auto& s = static_cast<const ExitStmt&>(*stmt);
            // The value is stored in the result variable before the flow leaves, because
            // callRoutine reads that cell afterwards. A bare exit keeps whatever the result
            // already holds.
            if (s.value) {
                Value v = eval(s.value.get(), frame);
                variable(s.result, frame) = located(s.pos, [&] { return v.coerce(s.result.type); });
            }
            return Flow::Exit;
        }
        case StmtKind::Break:
            return Flow::Break;
        case StmtKind::Continue:
            return Flow::Continue;
    }
    return Flow::Normal;
}

Evaluator::Flow Evaluator::execAssign(const AssignStmt& s, Frame& frame)
{
    // Joins the operand to the target's own value. When both are strings the text is extended in
    // place, so building a long string in a loop does not copy it on each pass. The target must be
    // a variable name here.
    if (s.appendOperand) {
        const auto& target = static_cast<const NameExpr&>(*s.target);
        Value& v = variable(target.var, frame);
        Value tail = eval(s.appendOperand, frame);
        if (v.isString() && tail.isString()) {
            v.string().append(tail.string());
            return Flow::Normal;
        }
        // For operands that are not both strings, the ordinary plus applies and the sum is
        // converted to the declared type.
        v = located(s.pos,
                    [&] { return Operators::binary(TokenKind::Plus, v, tail).coerce(target.var.type); });
        return Flow::Normal;
    }
    // When both sides are known to be integers, no conversion can be needed, so the number is
    // computed and stored without coerce.
    if (s.value->isInteger && s.target->kind == ExprKind::Name) {
        const auto& target = static_cast<const NameExpr&>(*s.target);
        if (target.var.type == Value::Type::Integer) {
            const qint64 v = evalInteger(s.value.get(), frame);
            variable(target.var, frame) = Value(v);
            return Flow::Normal;
        }
    }
    // The right side is evaluated first; assign evaluates the object and indexes of the target
    // afterwards.
    assign(*s.target, eval(s.value.get(), frame), frame);
    return Flow::Normal;
}

// Serves assignments and also the write-back of changed arguments in callBuiltin and callHost.
void Evaluator::assign(const Expr& target, Value value, Frame& frame)
{
    switch (target.kind) {
        case ExprKind::Name: {
            const auto& name = static_cast<const NameExpr&>(target);
            Value& v = variable(name.var, frame);
            v = located(target.pos, [&] { return value.coerce(name.var.type); });
            return;
        }
        case ExprKind::Member: {
            const auto& member = static_cast<const MemberExpr&>(target);
            // Kept in a local so that the object stays alive while the reference taken from it is
            // in use.
            const Value object = eval(member.object.get(), frame);
            ScriptObject& o = objectOf(object, member.pos);
            located(member.pos, [&] { o.set(member.key, value); });
            return;
        }
        case ExprKind::Index: {
            const auto& e = static_cast<const IndexExpr&>(target);
            std::vector<Value> index = evalArgs(e.indexes, frame);
            const Expr& base = *e.object;
            // Changing one character must reach the variable itself, because eval would return a
            // copy of the string. Strings that come from other expressions are therefore refused
            // by objectOf below.
            if (base.kind == ExprKind::Name &&
                static_cast<const NameExpr&>(base).nameKind == NameKind::Variable) {
                Value& v = variable(static_cast<const NameExpr&>(base).var, frame);
                if (v.isString()) {
                    located(e.pos, [&] {
                        const qint64 i = index.at(0).toInteger();
                        const QString c = value.toString();
                        // Positions count from 1: in "abc" the valid indexes are 1 to 3, and index
                        // 3 writes QString position 2. The new value must be exactly one
                        // character, so the length never changes.
                        if (i < 1 || i > v.string().size() || c.size() != 1)
                            throw ScriptError(QStringLiteral("Range check error"),
                                              QStringLiteral("ERangeError"));
                        v.string()[int(i - 1)] = c.at(0);
                    });
                    return;
                }
            }
            // Relies on a copied Value still referring to the same object, so that setIndexed
            // changes the array or object the script sees.
            const Value object = eval(&base, frame);
            ScriptObject& o = objectOf(object, e.pos);
            located(e.pos, [&] { o.setIndexed(index, value); });
            return;
        }
        // Literals and call results end up here, as they have no place to store into.
        default:
            throw ScriptError(QStringLiteral("Left side cannot be assigned to"), QStringLiteral("Exception"),
                              target.pos);
    }
}

Evaluator::Flow Evaluator::execCase(const CaseStmt& s, Frame& frame)
{
    // The selector is evaluated once. Labels are evaluated in order only until one matches, and
    // the first match wins.
    const Value selector = eval(s.selector.get(), frame);
    for (const auto& branch : s.branches) {
        for (const auto& label : branch.labels) {
            const Value low = eval(label.low.get(), frame);
            const bool hit = located(label.low->pos, [&] {
                if (!label.high)
                    return Operators::equals(selector, low);
                const Value high = eval(label.high.get(), frame);
                const auto a = Operators::compare(low, selector);
                const auto b = Operators::compare(selector, high);
                // Values that cannot be compared give no result and do not match. For the label
                // 3..7 and selector 5, both comparisons are at most 0, so it hits; a reversed 7..3
                // fails the first one.
                return a && b && *a <= 0 && *b <= 0;
            });
            if (hit)
                return exec(branch.body.get(), frame);
        }
    }
    return execList(s.elseBody, frame);
}

Evaluator::Flow Evaluator::execFor(const ForStmt& s, Frame& frame)
{
    const auto& name = static_cast<const NameExpr&>(*s.variable);
    // Both bounds are fixed before the first pass, so changes made by the body do not affect the
    // number of passes.
    const qint64 from = located(s.from->pos, [&] { return eval(s.from.get(), frame).toInteger(); });
    const qint64 to = located(s.to->pos, [&] { return eval(s.to.get(), frame).toInteger(); });
    Value& v = variable(name.var, frame);
    // The count is kept in i, not in the script variable: the body may assign to the variable, but
    // the next pass overwrites it. An empty range, such as 5 to 3, leaves the variable untouched.
    for (qint64 i = from; s.down ? i >= to : i <= to;) {
        step(s.pos);
        v = Value(i).coerce(name.var.type);
        const Flow flow = exec(s.body.get(), frame);
        if (flow == Flow::Break)
            break;
        if (flow == Flow::Exit)
            return flow;
        // Tested before stepping, so a loop up to the largest qint64 ends without overflowing i.
        // For 1 to 3 the last pass ends here with i = 3, and the variable is not moved on to 4.
        if (i == to)
            break;
        s.down ? --i : ++i;
    }
    return Flow::Normal;
}

Evaluator::Flow Evaluator::execTry(const TryStmt& s, Frame& frame)
{
    if (s.isFinally) {
        Flow flow;
        try {
            flow = execList(s.body, frame);
        } catch (...) {
            execList(s.finallyBody, frame);
            throw;
        }
        const Flow after = execList(s.finallyBody, frame);
        // A break or exit inside the finally part overrides the flow of the body.
        return after != Flow::Normal ? after : flow;
    }
    try {
        return execList(s.body, frame);
    } catch (const ScriptStopped&) {
        throw;
    } catch (const ScriptError& error) {
        // A copy is kept for a bare raise. Handlers can nest, so this is a stack, and Pop removes
        // the entry even when the handler itself raises.
        handling_.push_back(error);
        struct Pop {
            std::vector<ScriptError>& stack;
            ~Pop() { stack.pop_back(); }
        } pop{handling_};
        // The first handler whose class matches is taken, so specific classes must stand before
        // general ones.
        for (const auto& h : s.handlers) {
            if (!ExceptionClass::catches(h.className, error.className()))
                continue;
            if (!h.variable.isEmpty())
                variable(h.var, frame) =
                    Value(std::make_shared<ExceptionObject>(error.className(), error.message()));
            return exec(h.body.get(), frame);
        }
        // Without handlers the block takes any error, even if it is empty. With handlers,
        // exceptBody serves as the fallback for unmatched classes, and if that is empty the
        // original error goes on to the enclosing code.
        if (s.handlers.empty() || !s.exceptBody.empty())
            return execList(s.exceptBody, frame);
        throw;
    }
}

void Evaluator::execRaise(const RaiseStmt& s, Frame& frame)
{
    // A bare raise throws the innermost error being handled again, with its original position. It
    // also works in a routine called from a handler, as handling_ belongs to the whole evaluator.
    if (!s.exception) {
        if (handling_.empty())
            throw ScriptError(QStringLiteral("Re-raising an exception only allowed in exception handler"),
                              QStringLiteral("Exception"), s.pos);
        throw handling_.back();
    }
    const Value v = eval(s.exception.get(), frame);
    auto* e = dynamic_cast<ExceptionObject*>(v.object().get());
    if (!v.isObject() || !e)
        throw ScriptError(QStringLiteral("Exception object expected"), QStringLiteral("Exception"), s.pos);
    // The error takes its class and message from the object, but its position from this statement.
    throw ScriptError(e->message(), e->className(), s.pos);
}

Value Evaluator::eval(const Expr* expr, Frame& frame)
{
    switch (expr->kind) {
        case ExprKind::Literal:
            return static_cast<const LiteralExpr&>(*expr).value;
        case ExprKind::Name:
            return evalName(static_cast<const NameExpr&>(*expr), frame);
        case ExprKind::Member:
            return evalMember(static_cast<const MemberExpr&>(*expr), frame);
        case ExprKind::Call:
            return evalCall(static_cast<const CallExpr&>(*expr), frame);
        case ExprKind::Index:
            return evalIndex(static_cast<const IndexExpr&>(*expr), frame);
        case ExprKind::Unary:
            return evalUnary(static_cast<const UnaryExpr&>(*expr), frame);
        case ExprKind::Binary:
            // Integer arithmetic is computed as plain numbers, and only the final result is
            // wrapped in a Value.
            if (expr->isInteger)
                return Value(evalInteger(expr, frame));
            return evalBinary(static_cast<const BinaryExpr&>(*expr), frame);
        case ExprKind::Set:
            return evalSet(static_cast<const SetExpr&>(*expr), frame);
    }
    return {};
}

Value Evaluator::evalMember(const MemberExpr& member, Frame& frame)
{
    const Value object = eval(member.object.get(), frame);
    ScriptObject& o = objectOf(object, member.pos);
    return located(member.pos, [&] { return o.get(member.key); });
}

Value Evaluator::evalUnary(const UnaryExpr& e, Frame& frame)
{
    const Value v = eval(e.operand.get(), frame);
    return located(e.pos, [&] { return Operators::unary(e.op, v); });
}

// Call this only for expressions marked isInteger: the cases read integers without checking the
// type of what they find.
qint64 Evaluator::evalInteger(const Expr* expr, Frame& frame)
{
    switch (expr->kind) {
        case ExprKind::Literal:
            return static_cast<const LiteralExpr*>(expr)->value.integer();
        case ExprKind::Name: {
            const auto* name = static_cast<const NameExpr*>(expr);
            return name->nameKind == NameKind::Variable ? variable(name->var, frame).integer()
                                                        : name->constant.integer();
        }
        case ExprKind::Unary:
            // Going through unsigned numbers makes overflow wrap instead of being undefined, so
            // the smallest qint64 negates to itself. The operator is not looked at, so negation
            // must be the only unary operation marked isInteger.
            return qint64(0 -
                          quint64(evalInteger(static_cast<const UnaryExpr*>(expr)->operand.get(), frame)));
        case ExprKind::Binary: {
            const auto* e = static_cast<const BinaryExpr*>(expr);
            const qint64 a = evalInteger(e->left.get(), frame);
            const qint64 b = evalInteger(e->right.get(), frame);
            switch (e->op) {
                case TokenKind::Plus:
                    // Wraps as well: the largest qint64 plus 1 gives the smallest.
                    return qint64(quint64(a) + quint64(b));
                case TokenKind::Minus:
                    return qint64(quint64(a) - quint64(b));
                case TokenKind::Star:
                    return qint64(quint64(a) * quint64(b));
                // The remaining operators can fail or need more rules, so Operators handles them
                // and errors get the position of this expression.
                default:
                    return located(e->pos, [&] { return Operators::binary(e->op, Value(a), Value(b)); })
                        .integer();
            }
        }
        // Whatever else is marked isInteger must be a call of a script routine by name, since both
        // casts are unchecked.
        default: {
            const auto* call = static_cast<const CallExpr*>(expr);
            const auto& callee = static_cast<const NameExpr&>(*call->callee);
            return callRoutine(*callee.routine, call->args, frame, call->pos).integer();
        }
    }
}

bool Evaluator::evalCondition(const Expr* expr, Frame& frame)
{
    if (expr->kind == ExprKind::Binary) {
        const auto* e = static_cast<const BinaryExpr*>(expr);
        // Comparisons of two integer expressions, common in loops, are decided without creating
        // any Value.
        if (e->left->isInteger && e->right->isInteger) {
            const qint64 a = evalInteger(e->left.get(), frame);
            const qint64 b = evalInteger(e->right.get(), frame);
            switch (e->op) {
                case TokenKind::Less:
                    return a < b;
                case TokenKind::LessEqual:
                    return a <= b;
                case TokenKind::Greater:
                    return a > b;
                case TokenKind::GreaterEqual:
                    return a >= b;
                case TokenKind::Equal:
                    return a == b;
                case TokenKind::NotEqual:
                    return a != b;
                default:
                    break;
            }
        }
    }
    // Must live as long as c, which may refer to it.
    Value temp;
    const Value& c = operand(expr, frame, temp);
    return c.isBoolean() ? c.boolean() : located(expr->pos, [&] { return c.toBoolean(); });
}

// Avoids copying literals and variables by returning a reference to them; other results are stored
// in temp. The reference is good only while temp exists and the variable is not changed.
const Value& Evaluator::operand(const Expr* expr, Frame& frame, Value& temp)
{
    if (expr->kind == ExprKind::Literal)
        return static_cast<const LiteralExpr*>(expr)->value;
    if (expr->kind == ExprKind::Name && static_cast<const NameExpr*>(expr)->nameKind == NameKind::Variable)
        return variable(static_cast<const NameExpr*>(expr)->var, frame);
    temp = eval(expr, frame);
    return temp;
}

Value Evaluator::evalName(const NameExpr& name, Frame& frame)
{
    switch (name.nameKind) {
        case NameKind::Variable:
            return variable(name.var, frame);
        case NameKind::Constant:
            return name.constant;
        // A routine named without parentheses is called with no arguments, so its parameters take
        // their default values.
        case NameKind::Routine:
            return callRoutine(*name.routine, {}, frame, name.pos);
        case NameKind::Builtin:
            return callBuiltin(*name.builtin, {}, frame, name.pos);
        default:
            // The null argument list tells callHost that no parentheses were written, which lets
            // the name stand for an object.
            return callHost(name, nullptr, frame, name.pos);
    }
}

Value Evaluator::evalBinary(const BinaryExpr& e, Frame& frame)
{
    if (e.op == TokenKind::In)
        return evalIn(e, frame);
    if (e.op == TokenKind::Is)
        return evalIs(e, frame);
    // The left operand is read in place only when evaluating the right one
    // cannot change it.
    Value leftTemp, rightTemp;
    // With x = 1 and a function f that sets x to 5, x + f() still adds 1, because x was copied
    // before the call. Both branches yield a reference, so the choice itself makes no further
    // copy.
    const Value& left = isPlain(e.right.get()) ? operand(e.left.get(), frame, leftTemp)
                                               : (leftTemp = eval(e.left.get(), frame));
    if ((e.op == TokenKind::And || e.op == TokenKind::Or) && left.isBoolean()) {
        // "true or" and "false and" are decided by the left side, and the right side is not
        // evaluated. In the two other cases a boolean right side is itself the result.
        if (left.boolean() == (e.op == TokenKind::Or))
            return left;
        const Value right = eval(e.right.get(), frame);
        if (right.isBoolean())
            return right;
        return located(e.pos, [&] { return Operators::binary(e.op, left, right); });
    }
    const Value& right = operand(e.right.get(), frame, rightTemp);
    // Reached for operands that turn out to be integers only at run time. Overflow wraps in the
    // same way as in evalInteger.
    if (left.isInteger() && right.isInteger()) {
        const qint64 a = left.integer();
        const qint64 b = right.integer();
        switch (e.op) {
            case TokenKind::Plus:
                return Value(qint64(quint64(a) + quint64(b)));
            case TokenKind::Minus:
                return Value(qint64(quint64(a) - quint64(b)));
            case TokenKind::Less:
                return Value(a < b);
            case TokenKind::LessEqual:
                return Value(a <= b);
            case TokenKind::Greater:
                return Value(a > b);
            case TokenKind::GreaterEqual:
                return Value(a >= b);
            case TokenKind::Equal:
                return Value(a == b);
            case TokenKind::NotEqual:
                return Value(a != b);
            default:
                break;
        }
    }
    return located(e.pos, [&] { return Operators::binary(e.op, left, right); });
}

Value Evaluator::evalIn(const BinaryExpr& e, Frame& frame)
{
    const Value item = eval(e.left.get(), frame);
    // A set written in place is tested element by element without building an array. Elements
    // after the first match are not evaluated, and wide ranges cost no memory.
    if (e.right->kind == ExprKind::Set) {
        for (const auto& element : static_cast<const SetExpr&>(*e.right).elements) {
            const Value low = eval(element.low.get(), frame);
            if (!element.high) {
                if (Operators::equals(item, low))
                    return Value(true);
                continue;
            }
            const Value high = eval(element.high.get(), frame);
            const auto a = Operators::compare(low, item);
            const auto b = Operators::compare(item, high);
            if (a && b && *a <= 0 && *b <= 0)
                return Value(true);
        }
        return Value(false);
    }
    const Value set = eval(e.right.get(), frame);
    ScriptArray* array = set.array();
    if (!array)
        throw ScriptError(QStringLiteral("Set expected after 'in'"), QStringLiteral("Exception"),
                          e.right->pos);
    for (const Value& v : array->items())
        if (Operators::equals(item, v))
            return Value(true);
    return Value(false);
}

Value Evaluator::evalIs(const BinaryExpr& e, Frame& frame)
{
    const Value object = eval(e.left.get(), frame);
    const Value cls = eval(e.right.get(), frame);
    auto* type = dynamic_cast<ExceptionClass*>(cls.object().get());
    if (!cls.isObject() || !type)
        throw ScriptError(QStringLiteral("Class expected after 'is'"), QStringLiteral("Exception"),
                          e.right->pos);
    // A left side that is not an object gives false rather than an error.
    if (!object.isObject())
        return Value(false);
    // Uses the same class matching as the except handlers, so "is" and "on" agree.
    return Value(ExceptionClass::catches(type->className(), object.object()->className()));
}

Value Evaluator::evalIndex(const IndexExpr& e, Frame& frame)
{
    const Value base = eval(e.object.get(), frame);
    std::vector<Value> index = evalArgs(e.indexes, frame);
    if (base.isString()) {
        return located(e.pos, [&] {
            const qint64 i = index.at(0).toInteger();
            // Counts from 1 as in assign: index 1 of "abc" gives "a", returned as a string of one
            // character. An empty string has no valid index.
            if (i < 1 || i > base.string().size())
                throw ScriptError(QStringLiteral("Range check error"), QStringLiteral("ERangeError"));
            return Value(QString(base.string().at(int(i - 1))));
        });
    }
    ScriptObject& o = objectOf(base, e.pos);
    return located(e.pos, [&] { return o.getIndexed(index); });
}

// Builds the set as an array that starts empty. Ranges are written out one by one and duplicates
// stay in it.
Value Evaluator::evalSet(const SetExpr& e, Frame& frame)
{
    auto array = std::make_shared<ScriptArray>(0, 0, Value::Type::Empty);
    for (const auto& element : e.elements) {
        const Value low = eval(element.low.get(), frame);
        if (!element.high) {
            array->items().push_back(low);
            continue;
        }
        const Value high = eval(element.high.get(), frame);
        located(element.low->pos, [&] {
            const qint64 from = low.toInteger();
            const qint64 to = high.toInteger();
            // Limits the memory one range can take: 0..100000 still passes with 100001 elements,
            // 0..100001 is refused. A reversed range such as 5..3 adds nothing.
            if (to - from > 100000)
                throw ScriptError(QStringLiteral("Set range too large"));
            for (qint64 i = from; i <= to; ++i)
                array->items().push_back(Value(i));
        });
    }
    return Value(array);
}

std::vector<Value> Evaluator::evalArgs(const std::vector<ExprPtr>& args, Frame& frame)
{
    std::vector<Value> values;
    values.reserve(args.size());
    for (const ExprPtr& a : args)
        values.push_back(eval(a.get(), frame));
    return values;
}

Value Evaluator::evalCall(const CallExpr& call, Frame& frame)
{
    // An argument list is passed on even when it is empty, which tells f() apart from a bare f in
    // callHost.
    if (call.callee->kind == ExprKind::Member)
        return callMethod(static_cast<const MemberExpr&>(*call.callee), &call.args, frame);
    const auto& name = static_cast<const NameExpr&>(*call.callee);
    switch (name.nameKind) {
        case NameKind::Routine:
            return callRoutine(*name.routine, call.args, frame, call.pos);
        case NameKind::Builtin:
            return callBuiltin(*name.builtin, call.args, frame, call.pos);
        default:
            return callHost(name, &call.args, frame, call.pos);
    }
}

Value Evaluator::callRoutine(const RoutineDecl& routine, const std::vector<ExprPtr>& args, Frame& caller,
                             SourcePos pos)
{
    if (depth_ >= kMaxDepth)
        throw ScriptError(QStringLiteral("Stack overflow"), QStringLiteral("EStackOverflow"), pos);
    step(pos);
    // Taken before the arguments are evaluated so that they can be written straight into the new
    // cells. Calls made inside the arguments stack their own cells above these and release them
    // again.
    FrameCells cells(stack_, std::size_t(routine.slotCount));
    // Up to 8 by-reference parameters need no heap allocation; the vector stays empty then.
    Value* fewRefs[8];
    std::vector<Value*> manyRefs(routine.refCount > 8 ? std::size_t(routine.refCount) : 0);
    Value** refs = routine.refCount > 8 ? manyRefs.data() : fewRefs;
    for (std::size_t i = 0; i < routine.params.size(); ++i) {
        const Param& p = routine.params[i];
        if (p.byRef) {
            // The routine works on the caller's variable itself, so its writes are visible at
            // once. For these parameters the slot is an index into refs, not into the cells, and
            // the argument must be a variable name.
            refs[p.slot] = &variable(static_cast<const NameExpr&>(*args[i]).var, caller);
            continue;
        }
        Value& cell = cells.values[p.slot];
        // Omitted trailing arguments take the default expression, evaluated in the caller's frame.
        const Expr* arg = i < args.size() ? args[i].get() : p.defaultValue.get();
        if (arg->isInteger && p.type.type == Value::Type::Integer) {
            cell = Value(evalInteger(arg, caller));
            continue;
        }
        cell = eval(arg, caller);
        // A parameter of type Empty accepts the value as it is; otherwise a value of another type
        // is converted, and a failure is reported at the argument.
        if (cell.type() != p.type.type && p.type.type != Value::Type::Empty)
            located(arg->pos, [&] { cell.convertTo(p.type.type); });
    }
    // Finds the frame the routine was declared in, which may differ from its caller. If a level 2
    // routine calls one of level 1, the search passes the frames of level 2 and 1 and stops at
    // level 0. Routines need a level of at least 1, or the search would run past the program
    // frame.
    Frame* parent = &caller;
    while (parent->level >= routine.level)
        parent = parent->parent;
    Frame frame{cells.values, refs, parent, routine.level};
    // Raised only after the arguments are evaluated, so in f(f(1)) the inner call is finished
    // before the outer one counts. The guard must exist before initFrame, which can throw.
    ++depth_;
    DepthGuard guard{depth_};
    initFrame(routine, frame);
    // The returned flow is dropped, which is where an exit stops.
    execList(routine.body->body, frame);
    // Slot 0 holds the result of a function. It is moved out before the destructor of cells gives
    // the slot back.
    return routine.isFunction ? std::move(cells.values[0]) : Value();
}

Value Evaluator::callBuiltin(const BuiltinRoutine& builtin, const std::vector<ExprPtr>& args, Frame& frame,
                             SourcePos pos)
{
    std::vector<Value> values = evalArgs(args, frame);
    Value result = located(pos, [&] { return builtin.function(values, context_); });
    if (builtin.varParams)
        for (std::size_t i = 0; i < args.size(); ++i)
            if (builtin.varParams >> i & 1u)
                assign(*args[i], std::move(values[i]), frame);
    return result;
}

// Looks the name up in a fixed order: registered object, registered function, then the host of the
// context. An earlier match hides later ones.
Value Evaluator::callHost(const NameExpr& name, const std::vector<ExprPtr>* args, Frame& frame, SourcePos pos)
{
    std::vector<Value> values = args ? evalArgs(*args, frame) : std::vector<Value>();
    if (!args) {
        if (const Value* object = registry_.object(name.key))
            return *object;
    }
    if (const HostFunction* f = registry_.function(name.key)) {
        const int count = int(values.size());
        // A negative maxArgs means there is no upper limit.
        if (count < f->minArgs || (f->maxArgs >= 0 && count > f->maxArgs))
            throw ScriptError(QStringLiteral("Wrong number of arguments for %1").arg(name.text),
                              QStringLiteral("Exception"), pos);
        Value result = located(pos, [&] { return f->call(values); });
        // Without an argument list values is empty, so args is not dereferenced when it is null.
        // Unlike in callBuiltin, a marked argument that is not a plain variable is skipped without
        // an error.
        for (std::size_t i = 0; f->varParams && i < values.size(); ++i) {
            const Expr& arg = *(*args)[i];
            if ((f->varParams >> i & 1u) && arg.kind == ExprKind::Name &&
                static_cast<const NameExpr&>(arg).nameKind == NameKind::Variable)
                assign(arg, std::move(values[i]), frame);
        }
        return result;
    }
    if (context_.host) {
        const std::optional<Value> answer = located(pos, [&] {
            // A name with parentheses is offered as a function call, a bare name as something to
            // resolve. An empty answer means the host does not know it either.
            return args ? context_.host->callFunction(name.text, values) : context_.host->resolve(name.text);
        });
        if (answer)
            return *answer;
    }
    throw ScriptError(QStringLiteral("Unknown identifier '%1'").arg(name.text), QStringLiteral("Exception"),
                      pos);
}

Value Evaluator::callMethod(const MemberExpr& member, const std::vector<ExprPtr>* args, Frame& frame)
{
    // The object is evaluated before the arguments and held here, so it survives even if they or
    // the method drop the script's last reference to it.
    const Value object = eval(member.object.get(), frame);
    ScriptObject& o = objectOf(object, member.pos);
    std::vector<Value> values = args ? evalArgs(*args, frame) : std::vector<Value>();
    return located(member.pos, [&] { return o.call(member.key, values); });
}

// The returned reference is owned by the passed Value, so callers keep that Value in a local while
// they use it.
ScriptObject& Evaluator::objectOf(const Value& value, SourcePos pos)
{
    if ((value.isObject() || value.isArray()) && value.object())
        return *value.object();
    // Using nil gets an error class of its own, so scripts can tell it from using a number or
    // string as an object.
    if (value.isNull() || value.isEmpty())
        throw ScriptError(QStringLiteral("Object reference is nil"), QStringLiteral("EAccessViolation"), pos);
    throw ScriptError(QStringLiteral("%1 is not an object").arg(value.typeName()),
                      QStringLiteral("Exception"), pos);
}

}  // namespace orvane::script
