// Calls: the program's routines, the run-time library, the host's names and
// objects' methods.
#include "core/script/Compiler.h"
#include "core/script/ScriptHost.h"
#include "core/script/ScriptObject.h"

namespace orvane::script {

namespace {

constexpr int kMaxDepth = 1000;
constexpr std::size_t kFewRefs = 8;

struct DepthGuard {
    int& depth;
    ~DepthGuard() { --depth; }
};

// An argument of a call of a program routine passed by value, as the
// callee's frame gets it.
struct ValueArgument {
    ExprCodePtr value;  // the argument or the parameter's default
    int slot;           // in the callee's cells
    Value::Type type;
    bool unboxed;  // an integer expression for an Integer parameter
};

// An argument for a var parameter: the caller's variable.
struct RefArgument {
    Place variable;
    int slot;  // in the callee's refs
};

class RoutineCallCode final : public ExprCode {
public:
    RoutineCallCode(SourcePos pos, const CompiledRoutine& routine, std::vector<ValueArgument> values,
                    std::vector<RefArgument> refs, int parentHops)
        : ExprCode(pos),
          routine_(routine),
          decl_(*routine.decl),
          values_(std::move(values)),
          refs_(std::move(refs)),
          parentHops_(parentHops)
    {}
    Value eval(Run& run, Frame& frame) const override
    {
        return call(run, frame,
                    [this](Value* cells) { return decl_.isFunction ? std::move(cells[0]) : Value(); });
    }
    // Only calls of Integer functions are marked integer: the result is
    // read from the callee's frame as it stands.
    qint64 integer(Run& run, Frame& frame) const override
    {
        return call(run, frame, [](Value* cells) { return cells[0].integer(); });
    }

private:
    // Runs the routine; take(cells) reads its result before the frame goes.
    template <class Take>
    auto call(Run& run, Frame& caller, Take take) const -> decltype(take(nullptr))
    {
        if (run.depth >= kMaxDepth)
            throw ScriptError(QStringLiteral("Stack overflow"), QStringLiteral("EStackOverflow"), pos);
        run.step(pos);
        FrameCells cells(run.stack, std::size_t(decl_.slotCount));
        for (const ValueArgument& a : values_) {
            Value& cell = cells.values[a.slot];
            if (a.unboxed) {
                cell = Value(a.value->integer(run, caller));
                continue;
            }
            cell = a.value->eval(run, caller);
            if (cell.type() != a.type && a.type != Value::Type::Empty)
                located(a.value->pos, [&] { cell.convertTo(a.type); });
        }
        if (refs_.empty())
            return enter(run, caller, cells.values, nullptr, take);
        Value* fewRefs[kFewRefs];
        std::vector<Value*> manyRefs(std::size_t(decl_.refCount) > kFewRefs ? std::size_t(decl_.refCount)
                                                                            : 0);
        Value** refs = manyRefs.empty() ? fewRefs : manyRefs.data();
        for (const RefArgument& a : refs_)
            refs[a.slot] = &a.variable(caller);
        return enter(run, caller, cells.values, refs, take);
    }

    // Runs the body in the frame of the arguments passed.
    template <class Take>
    auto enter(Run& run, Frame& caller, Value* cells, Value** refs, Take take) const
        -> decltype(take(nullptr))
    {
        Frame* parent = &caller;
        for (int i = parentHops_; i > 0; --i)
            parent = parent->parent;
        Frame frame{cells, refs, parent};
        ++run.depth;
        DepthGuard guard{run.depth};
        routine_.initFrame(run, frame);
        routine_.body->exec(run, frame);
        return take(cells);
    }

    const CompiledRoutine& routine_;
    const RoutineDecl& decl_;
    const std::vector<ValueArgument> values_;
    const std::vector<RefArgument> refs_;
    const int parentHops_;  // from the caller's frame to the callee's parent
};

class BuiltinCallCode final : public ExprCode {
public:
    BuiltinCallCode(SourcePos pos, const BuiltinRoutine& builtin, std::vector<ExprCodePtr> args,
                    std::vector<TargetCodePtr> varArgs)
        : ExprCode(pos), builtin_(builtin), args_(std::move(args)), varArgs_(std::move(varArgs))
    {}
    Value eval(Run& run, Frame& frame) const override
    {
        std::vector<Value> values = evalAll(args_, run, frame);
        Value result = located(pos, [&] { return builtin_.function(values, run.context); });
        for (std::size_t i = 0; i < varArgs_.size(); ++i)
            if (varArgs_[i])
                varArgs_[i]->assign(run, frame, std::move(values[i]));
        return result;
    }

private:
    const BuiltinRoutine& builtin_;
    const std::vector<ExprCodePtr> args_;
    const std::vector<TargetCodePtr> varArgs_;  // per argument; null unless a var argument
};

// A name the program does not declare: an object or function registered
// with the interpreter, else whatever the host makes of it. The registry
// is asked at each call: names may be registered after the program is loaded.
class HostCallCode final : public ExprCode {
public:
    HostCallCode(SourcePos pos, const NameExpr& name, std::optional<std::vector<ExprCodePtr>> args,
                 std::vector<TargetCodePtr> variables)
        : ExprCode(pos), name_(name), args_(std::move(args)), variables_(std::move(variables))
    {}
    Value eval(Run& run, Frame& frame) const override
    {
        std::vector<Value> values = args_ ? evalAll(*args_, run, frame) : std::vector<Value>();
        if (!args_) {
            if (const Value* object = run.registry.object(name_.key))
                return *object;
        }
        if (const HostFunction* f = run.registry.function(name_.key)) {
            const int count = int(values.size());
            if (count < f->minArgs || (f->maxArgs >= 0 && count > f->maxArgs))
                throw ScriptError(QStringLiteral("Wrong number of arguments for %1").arg(name_.text),
                                  QStringLiteral("Exception"), pos);
            Value result = located(pos, [&] { return f->call(values); });
            for (std::size_t i = 0; f->varParams && i < values.size(); ++i)
                if ((f->varParams >> i & 1u) && variables_[i])
                    variables_[i]->assign(run, frame, std::move(values[i]));
            return result;
        }
        if (run.context.host) {
            const std::optional<Value> answer = located(pos, [&] {
                return args_ ? run.context.host->callFunction(name_.text, values)
                             : run.context.host->resolve(name_.text);
            });
            if (answer)
                return *answer;
        }
        throw ScriptError(QStringLiteral("Unknown identifier '%1'").arg(name_.text),
                          QStringLiteral("Exception"), pos);
    }

private:
    const NameExpr& name_;
    const std::optional<std::vector<ExprCodePtr>> args_;  // none: a bare name
    const std::vector<TargetCodePtr> variables_;          // per argument; null unless a plain variable
};

class MethodCallCode final : public ExprCode {
public:
    MethodCallCode(SourcePos pos, SourcePos memberPos, ExprCodePtr object, const QString& key,
                   std::vector<ExprCodePtr> args)
        : ExprCode(pos), memberPos_(memberPos), object_(std::move(object)), key_(key), args_(std::move(args))
    {}
    Value eval(Run& run, Frame& frame) const override
    {
        const Value object = object_->eval(run, frame);
        ScriptObject& o = objectOf(object, memberPos_);
        std::vector<Value> values = evalAll(args_, run, frame);
        return located(memberPos_, [&] { return o.call(key_, values); });
    }

private:
    const SourcePos memberPos_;
    const ExprCodePtr object_;
    const QString key_;
    const std::vector<ExprCodePtr> args_;
};

}  // namespace

ExprCodePtr Compiler::call(const CallExpr& e)
{
    if (e.callee->kind == ExprKind::Member)
        return methodCall(static_cast<const MemberExpr&>(*e.callee), &e.args, e.pos);
    const auto& callee = static_cast<const NameExpr&>(*e.callee);
    switch (callee.nameKind) {
        case NameKind::Routine:
            return routineCall(*callee.routine, e.args, e.pos);
        case NameKind::Builtin:
            return builtinCall(*callee.builtin, e.args, e.pos);
        default:
            return hostCall(callee, &e.args, e.pos);
    }
}

ExprCodePtr Compiler::routineCall(const RoutineDecl& routine, const std::vector<ExprPtr>& args, SourcePos pos)
{
    std::vector<ValueArgument> values;
    std::vector<RefArgument> refs;
    for (std::size_t i = 0; i < routine.params.size(); ++i) {
        const Param& p = routine.params[i];
        const Expr& arg = i < args.size() ? *args[i] : *p.defaultValue;
        if (p.byRef)
            refs.push_back({place(static_cast<const NameExpr&>(arg).var), p.slot});
        else
            values.push_back(
                {expr(arg), p.slot, p.type.type, arg.isInteger && p.type.type == Value::Type::Integer});
    }
    // The callee's parent is the first frame out from the caller's below
    // the callee's level.
    const int parentHops = std::max(0, level_ - routine.level + 1);
    return std::make_unique<RoutineCallCode>(pos, *routines_.at(&routine), std::move(values), std::move(refs),
                                             parentHops);
}

ExprCodePtr Compiler::builtinCall(const BuiltinRoutine& builtin, const std::vector<ExprPtr>& args,
                                  SourcePos pos)
{
    std::vector<TargetCodePtr> varArgs;
    if (builtin.varParams) {
        varArgs.resize(args.size());
        for (std::size_t i = 0; i < args.size(); ++i)
            if (builtin.varParams >> i & 1u)
                varArgs[i] = target(*args[i]);
    }
    return std::make_unique<BuiltinCallCode>(pos, builtin, exprs(args), std::move(varArgs));
}

ExprCodePtr Compiler::hostCall(const NameExpr& name, const std::vector<ExprPtr>* args, SourcePos pos)
{
    if (!args)
        return std::make_unique<HostCallCode>(pos, name, std::nullopt, std::vector<TargetCodePtr>());
    // A host function's var argument is written back to plain variables only.
    std::vector<TargetCodePtr> variables(args->size());
    for (std::size_t i = 0; i < args->size(); ++i) {
        const Expr& arg = *(*args)[i];
        if (arg.kind == ExprKind::Name && static_cast<const NameExpr&>(arg).nameKind == NameKind::Variable)
            variables[i] = target(arg);
    }
    return std::make_unique<HostCallCode>(pos, name, exprs(*args), std::move(variables));
}

ExprCodePtr Compiler::methodCall(const MemberExpr& member, const std::vector<ExprPtr>* args, SourcePos pos)
{
    return std::make_unique<MethodCallCode>(pos, member.pos, expr(*member.object), member.key,
                                            args ? exprs(*args) : std::vector<ExprCodePtr>());
}

}  // namespace orvane::script
