// Statements and the left sides of assignments.
#include "core/script/Compiler.h"
#include "core/script/ExceptionObject.h"
#include "core/script/Operators.h"
#include "core/script/ScriptObject.h"

namespace orvane::script {

namespace {

// Turns statement nodes into trees of executable objects, and the left sides of assignments into
// targets. Compiler::stmt dispatches on the kind and recurses into nested statements. Running a
// statement returns a Flow: a sequence stops at the first result other than Normal, loops absorb
// Break and Continue, and Exit is handed on upwards. Script errors travel separately, as C++
// exceptions, and Run::handling stacks those whose handlers are executing, which a bare raise
// depends on. A general assignment computes its value first and only then the object and indexes
// of its target.
class VariableTarget final : public TargetCode {
public:
    VariableTarget(Place cell, Value::Type type, SourcePos pos) : cell_(cell), type_(type), pos_(pos) {}
    void assign(Run&, Frame& frame, Value value) const override
    {
        Value& v = cell_(frame);
        // The cell is written only after coerce has returned, so a conversion that throws leaves
        // the variable with its old value.
        v = located(pos_, [&] { return value.coerce(type_); });
    }

private:
    const Place cell_;
    const Value::Type type_;
    const SourcePos pos_;
};

class MemberTarget final : public TargetCode {
public:
    MemberTarget(ExprCodePtr object, const QString& key, SourcePos pos)
        : object_(std::move(object)), key_(key), pos_(pos)
    {}
    void assign(Run& run, Frame& frame, Value value) const override
    {
        // The value was computed before this method was entered, so in f().x := g() the call to g
        // has already run when f is called here.
        const Value object = object_->eval(run, frame);
        ScriptObject& o = objectOf(object, pos_);
        located(pos_, [&] { o.set(key_, value); });
    }

private:
    const ExprCodePtr object_;
    const QString key_;
    const SourcePos pos_;
};

// `s[i] := c` changes one character of a string variable; any other indexed
// target is an object's default indexed property.
class IndexTarget final : public TargetCode {
public:
    IndexTarget(std::optional<Place> variable, ExprCodePtr object, std::vector<ExprCodePtr> indexes,
                SourcePos pos)
        : variable_(variable), object_(std::move(object)), indexes_(std::move(indexes)), pos_(pos)
    {}
    void assign(Run& run, Frame& frame, Value value) const override
    {
        // Done ahead of the branch below, so the indexes are evaluated exactly once whether the
        // base turns out to be a string or an object.
        std::vector<Value> index = evalAll(indexes_, run, frame);
        if (variable_) {
            // The type is tested on each run, as the variable may hold a string or an object. The
            // character has to be changed through this reference: object_->eval returns a Value of
            // its own, and changing that would leave the variable as it was.
            Value& v = (*variable_)(frame);
            if (v.isString()) {
                located(pos_, [&] {
                    const qint64 i = index.at(0).toInteger();
                    const QString c = value.toString();
                    // The checks come before the write, so a failing one leaves the string alone.
                    // With s = 'abc', s[2] := 'x' gives 'axc'; index 0 or 4, or a right side that
                    // is empty or two characters long, raises ERangeError.
                    if (i < 1 || i > v.string().size() || c.size() != 1)
                        throw ScriptError(QStringLiteral("Range check error"), QStringLiteral("ERangeError"));
                    v.string()[int(i - 1)] = c.at(0);
                });
                return;
            }
        }
        // Also reached for a variable that holds no string: object_ was compiled from the same
        // base and reads that variable as an ordinary value.
        const Value object = object_->eval(run, frame);
        ScriptObject& o = objectOf(object, pos_);
        located(pos_, [&] { o.setIndexed(index, value); });
    }

private:
    const std::optional<Place> variable_;  // when the base is a variable
    const ExprCodePtr object_;
    const std::vector<ExprCodePtr> indexes_;
    const SourcePos pos_;
};

// Puts the error off until the assignment runs. The script still compiles, and as AssignCode
// computes the value first, the effects of the right side happen before the error is raised.
class InvalidTarget final : public TargetCode {
public:
    explicit InvalidTarget(SourcePos pos) : pos_(pos) {}
    void assign(Run&, Frame&, Value) const override
    {
        throw ScriptError(QStringLiteral("Left side cannot be assigned to"), QStringLiteral("Exception"),
                          pos_);
    }

private:
    const SourcePos pos_;
};

// Takes the place of a statement that was left out, such as an absent else, so that IfCode can
// call exec on either branch without a null test.
class NothingCode final : public StmtCode {
public:
    Flow exec(Run&, Frame&) const override { return Flow::Normal; }
};

class SequenceCode final : public StmtCode {
public:
    explicit SequenceCode(std::vector<StmtCodePtr> body) : body_(std::move(body)) {}
    Flow exec(Run& run, Frame& frame) const override
    {
        for (const StmtCodePtr& s : body_) {
            // A result other than Normal skips the remaining statements and goes up unchanged,
            // which is how a Break inside nested blocks reaches its loop. An empty body gives
            // Normal.
            const Flow flow = s->exec(run, frame);
            if (flow != Flow::Normal)
                return flow;
        }
        return Flow::Normal;
    }

private:
    const std::vector<StmtCodePtr> body_;
};

// A call, or any expression, whose value is dropped.
class EvaluateCode final : public StmtCode {
public:
    explicit EvaluateCode(ExprCodePtr expr) : expr_(std::move(expr)) {}
    Flow exec(Run& run, Frame& frame) const override
    {
        expr_->eval(run, frame);
        return Flow::Normal;
    }

private:
    const ExprCodePtr expr_;
};

class AssignCode final : public StmtCode {
public:
    AssignCode(TargetCodePtr target, ExprCodePtr value) : target_(std::move(target)), value_(std::move(value))
    {}
    Flow exec(Run& run, Frame& frame) const override
    {
        // The argument is complete before assign starts, so in a[f()] := g() the call to g runs
        // before the call to f.
        target_->assign(run, frame, value_->eval(run, frame));
        return Flow::Normal;
    }

private:
    const TargetCodePtr target_;
    const ExprCodePtr value_;
};

// An integer expression into an Integer variable, unboxed all the way.
template <class Cell>
class IntegerAssignCode final : public StmtCode {
public:
    IntegerAssignCode(Cell cell, ExprCodePtr value) : cell_(cell), value_(std::move(value)) {}
    Flow exec(Run& run, Frame& frame) const override
    {
        // Stored without coerce, which is right only because Compiler::assignment requires a value
        // marked integer and a variable declared Integer. The value is finished before the cell is
        // written, so i := i + 1 reads the old i.
        const qint64 v = value_->integer(run, frame);
        cell_(frame) = Value(v);
        return Flow::Normal;
    }

private:
    const Cell cell_;
    const ExprCodePtr value_;
};

// `s := s + e` on a string variable, appended in place (the resolver made
// sure e cannot change s).
class AppendCode final : public StmtCode {
public:
    AppendCode(Place cell, Value::Type type, ExprCodePtr tail, SourcePos pos)
        : cell_(cell), type_(type), tail_(std::move(tail)), pos_(pos)
    {}
    Flow exec(Run& run, Frame& frame) const override
    {
        Value& v = cell_(frame);
        Value temp;
        const Value& tail = tail_->operand(run, frame, temp);  // may be v itself: append copes
        // With 'ab' in the variable and 'c' as the tail, the variable's own string grows to 'abc'
        // and no joined copy is built. It was a string and remains one, so coerce can be left out.
        if (v.isString() && tail.isString()) {
            v.string().append(tail.string());
            return Flow::Normal;
        }
        // Other type pairs go through ordinary addition and conversion to the declared type. The
        // result is complete before v is overwritten, so an error on the way leaves the variable
        // unchanged.
        v = located(pos_, [&] { return Operators::binary(TokenKind::Plus, v, tail).coerce(type_); });
        return Flow::Normal;
    }

private:
    const Place cell_;
    const Value::Type type_;
    const ExprCodePtr tail_;
    const SourcePos pos_;
};

class IfCode final : public StmtCode {
public:
    IfCode(ExprCodePtr condition, StmtCodePtr then, StmtCodePtr otherwise)
        : condition_(std::move(condition)), then_(std::move(then)), otherwise_(std::move(otherwise))
    {}
    Flow exec(Run& run, Frame& frame) const override
    {
        // The Flow of the chosen branch is returned as it is, so a Break inside an if still
        // reaches the loop around it.
        return (condition_->condition(run, frame) ? then_ : otherwise_)->exec(run, frame);
    }

private:
    const ExprCodePtr condition_;
    const StmtCodePtr then_;
    const StmtCodePtr otherwise_;
};

class CaseCode final : public StmtCode {
public:
    struct Branch {
        std::vector<RangeCode> labels;
        StmtCodePtr body;
    };
    CaseCode(ExprCodePtr selector, std::vector<Branch> branches, StmtCodePtr otherwise)
        : selector_(std::move(selector)), branches_(std::move(branches)), otherwise_(std::move(otherwise))
    {}
    Flow exec(Run& run, Frame& frame) const override
    {
        // Evaluated once, whereas labels are evaluated as they are reached: those after the
        // matching one do not run.
        const Value selector = selector_->eval(run, frame);
        for (const Branch& branch : branches_) {
            for (const RangeCode& label : branch.labels) {
                const Value low = label.low->eval(run, frame);
                const bool hit = located(label.low->pos, [&] {
                    // A single label asks for equality, a range for low <= selector <= high, and
                    // an empty result from compare counts as a miss. For selector 5, label 1
                    // misses; 3..7 then hits, as 3 against 5 and 5 against 7 both come out at or
                    // below zero.
                    if (!label.high)
                        return Operators::equals(selector, low);
                    const Value high = label.high->eval(run, frame);
                    const auto a = Operators::compare(low, selector);
                    const auto b = Operators::compare(selector, high);
                    return a && b && *a <= 0 && *b <= 0;
                });
                // The first match in source order wins, even if later labels overlap it, and
                // control does not fall through to the next branch.
                if (hit)
                    return branch.body->exec(run, frame);
            }
        }
        return otherwise_->exec(run, frame);
    }

private:
    const ExprCodePtr selector_;
    const std::vector<Branch> branches_;
    const StmtCodePtr otherwise_;
};

class ForCode final : public StmtCode {
public:
    ForCode(SourcePos pos, Place variable, Value::Type type, ExprCodePtr from, ExprCodePtr to, bool down,
            StmtCodePtr body)
        : pos_(pos),
          variable_(variable),
          type_(type),
          from_(std::move(from)),
          to_(std::move(to)),
          down_(down),
          body_(std::move(body))
    {}
    Flow exec(Run& run, Frame& frame) const override
    {
        // Both bounds are fixed before the first pass, so changing a variable they were computed
        // from inside the body does not alter the number of passes.
        const qint64 from = located(from_->pos, [&] { return from_->eval(run, frame).toInteger(); });
        const qint64 to = located(to_->pos, [&] { return to_->eval(run, frame).toInteger(); });
        // The reference is used again after each run of the body, so the cell must keep its
        // address for as long as the loop runs.
        Value& v = variable_(frame);
        // i is separate from the script variable, which is rewritten from it at the start of each
        // pass; assigning to the variable in the body does not disturb the count. If from already
        // lies beyond to, no pass is made and the variable is not written.
        for (qint64 i = from; down_ ? i >= to : i <= to;) {
            // Called once per pass, ahead of the body, so a loop with an empty body still goes
            // through it.
            run.step(pos_);
            v = Value(i).coerce(type_);
            const Flow flow = body_->exec(run, frame);
            // Continue has no test of its own: like Normal, it drops to the end check below and on
            // to the next value.
            if (flow == Flow::Break)
                break;
            if (flow == Flow::Exit)
                return flow;
            // Leaving before the step keeps i from overflowing when to is the highest Int64, or
            // the lowest when counting down. A loop from 1 to 3 runs with 1, 2 and 3 and ends
            // here, leaving the variable at 3 unless the body changed it.
            if (i == to)
                break;
            down_ ? --i : ++i;
        }
        return Flow::Normal;
    }

private:
    const SourcePos pos_;
    const Place variable_;
    const Value::Type type_;
    const ExprCodePtr from_;
    const ExprCodePtr to_;
    const bool down_;
    const StmtCodePtr body_;
};

class WhileCode final : public StmtCode {
public:
    WhileCode(SourcePos pos, ExprCodePtr condition, StmtCodePtr body)
        : pos_(pos), condition_(std::move(condition)), body_(std::move(body))
    {}
    Flow exec(Run& run, Frame& frame) const override
    {
        while (condition_->condition(run, frame)) {
            run.step(pos_);
            const Flow flow = body_->exec(run, frame);
            // Break turns into Normal on the way out, since it must end this loop and not one
            // around it. Continue simply returns to the condition.
            if (flow == Flow::Break)
                break;
            if (flow == Flow::Exit)
                return flow;
        }
        return Flow::Normal;
    }

private:
    const SourcePos pos_;
    const ExprCodePtr condition_;
    const StmtCodePtr body_;
};

class RepeatCode final : public StmtCode {
public:
    RepeatCode(SourcePos pos, StmtCodePtr body, ExprCodePtr condition)
        : pos_(pos), body_(std::move(body)), condition_(std::move(condition))
    {}
    Flow exec(Run& run, Frame& frame) const override
    {
        for (;;) {
            run.step(pos_);
            const Flow flow = body_->exec(run, frame);
            if (flow == Flow::Break)
                break;
            if (flow == Flow::Exit)
                return flow;
            // Tested after the body, which therefore runs at least once, and True ends the loop,
            // the opposite of while. Continue also arrives here, whereas Break and Exit leave
            // without evaluating the condition.
            if (condition_->condition(run, frame))
                break;
        }
        return Flow::Normal;
    }

private:
    const SourcePos pos_;
    const StmtCodePtr body_;
    const ExprCodePtr condition_;
};

class TryFinallyCode final : public StmtCode {
public:
    TryFinallyCode(StmtCodePtr body, StmtCodePtr finally)
        : body_(std::move(body)), finally_(std::move(finally))
    {}
    Flow exec(Run& run, Frame& frame) const override
    {
        // Can stay unset because the catch block ends by throwing: the return below is reached
        // only after the body has delivered a Flow.
        Flow flow;
        try {
            flow = body_->exec(run, frame);
        } catch (...) {
            // The catch covers ScriptStopped as well as script errors, so the finally part runs
            // for both. Its Flow is dropped here and the exception travels on; an exception thrown
            // by the finally part itself takes its place.
            finally_->exec(run, frame);
            throw;
        }
        const Flow after = finally_->exec(run, frame);
        // A jump out of the finally part overrides that of the body: Exit followed by Normal stays
        // Exit, while Exit followed by Break becomes Break.
        return after != Flow::Normal ? after : flow;
    }

private:
    const StmtCodePtr body_;
    const StmtCodePtr finally_;
};

class TryExceptCode final : public StmtCode {
public:
    struct Handler {
        QString className;
        std::optional<Place> variable;  // `on E: ...`
        StmtCodePtr body;
    };
    TryExceptCode(StmtCodePtr body, std::vector<Handler> handlers, StmtCodePtr otherwise, bool catchesAll)
        : body_(std::move(body)),
          handlers_(std::move(handlers)),
          otherwise_(std::move(otherwise)),
          catchesAll_(catchesAll)
    {}
    Flow exec(Run& run, Frame& frame) const override
    {
        try {
            return body_->exec(run, frame);
        } catch (const ScriptStopped&) {
            // A stop has to get past script handlers, even a catch-all, and is not recorded in
            // run.handling. C++ takes the first clause that fits, so this one must stay ahead of
            // the one for ScriptError.
            throw;
        } catch (const ScriptError& error) {
            // Recorded while its handler runs so that RaiseCode can find it. The stack belongs to
            // Run and not to Frame, so a bare raise in a routine called from the handler finds it
            // too.
            run.handling.push_back(error);
            // Removes the entry however the handler ends: by a return, by a new error or by the
            // rethrow below. Without it a later bare raise could pick up an error already dealt
            // with; with it, leaving a nested handler puts the outer error back on top.
            struct Pop {
                std::vector<ScriptError>& stack;
                ~Pop() { stack.pop_back(); }
            } pop{run.handling};
            for (const Handler& h : handlers_) {
                // Handlers are tried in the order written and the first fit runs, so one for a
                // wider class placed first also takes the errors meant for a narrower one after
                // it.
                if (!ExceptionClass::catches(h.className, error.className()))
                    continue;
                // The variable gets a new object made from the class name and message, not the
                // object that the script raised.
                if (h.variable)
                    (*h.variable)(frame) =
                        Value(std::make_shared<ExceptionObject>(error.className(), error.message()));
                return h.body->exec(run, frame);
            }
            if (catchesAll_)
                return otherwise_->exec(run, frame);
            // Nothing fitted, so the caught exception itself continues outwards, and Pop clears
            // its entry on the way.
            throw;
        }
    }

private:
    const StmtCodePtr body_;
    const std::vector<Handler> handlers_;
    const StmtCodePtr otherwise_;  // `except` without handlers, or their `else`
    const bool catchesAll_;
};

class RaiseCode final : public StmtCode {
public:
    RaiseCode(SourcePos pos, ExprCodePtr exception) : pos_(pos), exception_(std::move(exception)) {}
    Flow exec(Run& run, Frame& frame) const override
    {
        if (!exception_) {
            if (run.handling.empty())
                throw ScriptError(QStringLiteral("Re-raising an exception only allowed in exception handler"),
                                  QStringLiteral("Exception"), pos_);
            // The innermost error being handled is on top. The throw copies it before unwinding
            // starts, so Pop can then remove the entry without harming the exception in flight.
            throw run.handling.back();
        }
        const Value v = exception_->eval(run, frame);
        auto* e = dynamic_cast<ExceptionObject*>(v.object().get());
        if (!v.isObject() || !e)
            throw ScriptError(QStringLiteral("Exception object expected"), QStringLiteral("Exception"), pos_);
        // The class name and message go into the error together with the position of this raise;
        // the script object itself is not thrown.
        throw ScriptError(e->message(), e->className(), pos_);
    }

private:
    const SourcePos pos_;
    const ExprCodePtr exception_;  // null: re-raise
};

class ExitCode final : public StmtCode {
public:
    ExitCode(SourcePos pos, ExprCodePtr value, Place result, Value::Type type)
        : pos_(pos), value_(std::move(value)), result_(result), type_(type)
    {}
    Flow exec(Run& run, Frame& frame) const override
    {
        // Without a value the result cell keeps what the routine has assigned so far. With one,
        // the conversion comes before the store, so if it fails the old result stays and Exit is
        // not returned.
        if (value_) {
            Value v = value_->eval(run, frame);
            result_(frame) = located(pos_, [&] { return v.coerce(type_); });
        }
        return Flow::Exit;
    }

private:
    const SourcePos pos_;
    const ExprCodePtr value_;
    const Place result_;
    const Value::Type type_;
};

// Names no loop: the Flow goes up through the enclosing statements, and the nearest loop gives it
// its meaning.
class JumpCode final : public StmtCode {
public:
    explicit JumpCode(Flow flow) : flow_(flow) {}
    Flow exec(Run&, Frame&) const override { return flow_; }

private:
    const Flow flow_;
};

}  // namespace

StmtCodePtr Compiler::stmts(const StmtList& list)
{
    // A single statement is used as it is, which saves a SequenceCode and its loop on each run. An
    // empty list becomes an empty sequence that returns Normal.
    if (list.size() == 1)
        return stmt(list.front().get());
    std::vector<StmtCodePtr> body;
    body.reserve(list.size());
    for (const StmtPtr& s : list)
        body.push_back(stmt(s.get()));
    return std::make_unique<SequenceCode>(std::move(body));
}

StmtCodePtr Compiler::stmt(const Stmt* s)
{
    if (!s)
        return std::make_unique<NothingCode>();
    switch (s->kind) {
        case StmtKind::Assign:
            return assignment(static_cast<const AssignStmt&>(*s));
        case StmtKind::Call: {
            const Expr& e = *static_cast<const CallStmt&>(*s).expr;
            // `obj.Method;` calls the method rather than reading it.
            if (e.kind == ExprKind::Member)
                return std::make_unique<EvaluateCode>(
                    methodCall(static_cast<const MemberExpr&>(e), nullptr, e.pos));
            return std::make_unique<EvaluateCode>(expr(e));
        }
        case StmtKind::If: {
            const auto& i = static_cast<const IfStmt&>(*s);
            // C++ does not fix the order in which function arguments are evaluated, so the parts
            // are compiled into locals to keep them in source order.
            ExprCodePtr condition = expr(*i.condition);
            StmtCodePtr then = stmt(i.thenBranch.get());
            return std::make_unique<IfCode>(std::move(condition), std::move(then), stmt(i.elseBranch.get()));
        }
        case StmtKind::Case:
            return caseOf(static_cast<const CaseStmt&>(*s));
        case StmtKind::For:
            return forLoop(static_cast<const ForStmt&>(*s));
        case StmtKind::While: {
            const auto& w = static_cast<const WhileStmt&>(*s);
            ExprCodePtr condition = expr(*w.condition);
            return std::make_unique<WhileCode>(s->pos, std::move(condition), stmt(w.body.get()));
        }
        case StmtKind::Repeat: {
            const auto& r = static_cast<const RepeatStmt&>(*s);
            StmtCodePtr body = stmts(r.body);
            return std::make_unique<RepeatCode>(s->pos, std::move(body), expr(*r.condition));
        }
        case StmtKind::Block:
            return stmts(static_cast<const BlockStmt&>(*s).body);
        case StmtKind::Try:
            return tryBlock(static_cast<const TryStmt&>(*s));
        case StmtKind::Raise: {
            const auto& r = static_cast<const RaiseStmt&>(*s);
            return std::make_unique<RaiseCode>(s->pos, r.exception ? expr(*r.exception) : nullptr);
        }
        case StmtKind::Exit: {
            const auto& x = static_cast<const ExitStmt&>(*s);
            return std::make_unique<ExitCode>(s->pos, x.value ? expr(*x.value) : nullptr, place(x.result),
                                              x.result.type);
        }
        case StmtKind::Break:
            return std::make_unique<JumpCode>(Flow::Break);
        case StmtKind::Continue:
            return std::make_unique<JumpCode>(Flow::Continue);
    }
    return nullptr;
}

// Tries the most specific form first: appending in place, then storing an unboxed integer, then
// the general pair of target and value.
StmtCodePtr Compiler::assignment(const AssignStmt& s)
{
    if (s.appendOperand) {
        // The cast needs the target to be a name; a set appendOperand is what vouches for that.
        const auto& target = static_cast<const NameExpr&>(*s.target);
        return std::make_unique<AppendCode>(place(target.var), target.var.type, expr(*s.appendOperand),
                                            s.pos);
    }
    if (s.value->isInteger && s.target->kind == ExprKind::Name) {
        const auto& target = static_cast<const NameExpr&>(*s.target);
        // The declared type decides. An integer going into a variable of another type needs the
        // coerce in VariableTarget and so takes the general form below.
        if (target.var.type == Value::Type::Integer) {
            const Place cell = place(target.var);
            if (cell.isOwn())
                return std::make_unique<IntegerAssignCode<OwnCell>>(OwnCell{cell.slot}, expr(*s.value));
            return std::make_unique<IntegerAssignCode<Place>>(cell, expr(*s.value));
        }
    }
    // Compiled ahead of the value, in source order, although at run time the value is computed
    // first.
    TargetCodePtr left = target(*s.target);
    return std::make_unique<AssignCode>(std::move(left), expr(*s.value));
}

TargetCodePtr Compiler::target(const Expr& e)
{
    switch (e.kind) {
        case ExprKind::Name: {
            const auto& name = static_cast<const NameExpr&>(e);
            return std::make_unique<VariableTarget>(place(name.var), name.var.type, e.pos);
        }
        case ExprKind::Member: {
            const auto& member = static_cast<const MemberExpr&>(e);
            return std::make_unique<MemberTarget>(expr(*member.object), member.key, member.pos);
        }
        case ExprKind::Index: {
            const auto& index = static_cast<const IndexExpr&>(e);
            const Expr& base = *index.object;
            std::optional<Place> variable;
            // Only a plain variable offers a cell whose string can be changed in place. For a.b[i]
            // the place stays empty, and the target is the indexed property of whatever a.b
            // yields.
            if (base.kind == ExprKind::Name &&
                static_cast<const NameExpr&>(base).nameKind == NameKind::Variable)
                variable = place(static_cast<const NameExpr&>(base).var);
            std::vector<ExprCodePtr> indexes = exprs(index.indexes);
            // The base is compiled even when its place is known, because at run time the variable
            // may hold an object and not a string.
            return std::make_unique<IndexTarget>(variable, expr(base), std::move(indexes), e.pos);
        }
        default:
            return std::make_unique<InvalidTarget>(e.pos);
    }
}

StmtCodePtr Compiler::caseOf(const CaseStmt& s)
{
    ExprCodePtr selector = expr(*s.selector);
    std::vector<CaseCode::Branch> branches;
    for (const auto& branch : s.branches) {
        std::vector<RangeCode> labels = ranges(branch.labels);
        branches.push_back({std::move(labels), stmt(branch.body.get())});
    }
    // A case without an else part gets an empty sequence here, so CaseCode can run it without a
    // null test.
    return std::make_unique<CaseCode>(std::move(selector), std::move(branches), stmts(s.elseBody));
}

StmtCodePtr Compiler::forLoop(const ForStmt& s)
{
    const auto& name = static_cast<const NameExpr&>(*s.variable);
    ExprCodePtr from = expr(*s.from);
    ExprCodePtr to = expr(*s.to);
    return std::make_unique<ForCode>(s.pos, place(name.var), name.var.type, std::move(from), std::move(to),
                                     s.down, stmt(s.body.get()));
}

StmtCodePtr Compiler::tryBlock(const TryStmt& s)
{
    StmtCodePtr body = stmts(s.body);
    if (s.isFinally)
        return std::make_unique<TryFinallyCode>(std::move(body), stmts(s.finallyBody));
    std::vector<TryExceptCode::Handler> handlers;
    for (const auto& h : s.handlers) {
        std::optional<Place> variable;
        // A handler that names a class but no variable leaves the place empty, and TryExceptCode
        // then creates no exception object for it.
        if (!h.variable.isEmpty())
            variable = place(h.var);
        handlers.push_back({h.className, variable, stmt(h.body.get())});
    }
    // Without handlers the except part catches every script error, and if its body is empty the
    // error simply ends there. Handlers followed by statements in the else part catch the rest as
    // well; handlers alone let errors that fit none of them pass on.
    const bool catchesAll = s.handlers.empty() || !s.exceptBody.empty();
    return std::make_unique<TryExceptCode>(std::move(body), std::move(handlers), stmts(s.exceptBody),
                                           catchesAll);
}

}  // namespace orvane::script
