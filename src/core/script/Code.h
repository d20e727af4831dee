#pragma once

#include "core/script/Ast.h"
#include "core/script/BuiltinRoutine.h"
#include "core/script/HostRegistry.h"
#include "core/script/ScriptError.h"
#include "core/script/ValueStack.h"

#include <memory>
#include <vector>

namespace orvane::script {

class ScriptObject;

// A program compiled from its resolved tree: every expression and statement
// is an object that knows what it does, so running it asks no question about
// the tree, looks up no name and keeps integers unboxed where the resolver
// proved them integer. The compiled code reads positions, names and
// constants from the tree, which must outlive it.

// The variables of one running routine. `parent` is the frame of the
// routine it is declared in, whose frame's parent is the next one out.
struct Frame {
    Value* cells;
    Value** refs;  // var parameters
    Frame* parent;
};

// What one run keeps besides the frames.
class Run {
public:
    Run(const HostRegistry& registry, RuntimeContext& context)
        : registry(registry), context(context), stepLimit_(context.stepLimit)
    {}

    // Counts one loop turn or call; throws ScriptStopped past the limit.
    void step(SourcePos pos)
    {
        if (++steps_ > stepLimit_)
            throw ScriptStopped(stepLimit_, pos);
    }

    const HostRegistry& registry;
    RuntimeContext& context;
    ValueStack stack;
    std::vector<ScriptError> handling;  // exceptions whose handlers are running
    int depth = 0;                      // routine calls under way

private:
    const std::uint64_t stepLimit_;
    std::uint64_t steps_ = 0;
};

// Runs f; any error leaving it becomes a ScriptError that knows its place.
// The host raises its own faults as ScriptErrors (HostError) of the class
// programs test for; anything else keeps its message as an Exception.
template <class F>
auto located(SourcePos pos, F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (ScriptError& e) {
        e.setPosIfUnknown(pos);
        throw;
    } catch (const ScriptSyntaxError&) {
        throw;
    } catch (const std::exception& e) {
        throw ScriptError(QString::fromUtf8(e.what()), QStringLiteral("Exception"), pos);
    }
}

// A variable's cell seen from the frame of the code that names it: `hops`
// frames out, then the slot or, for a var parameter, what its ref points to.
struct Place {
    int hops = 0;
    int slot = 0;
    bool byRef = false;

    // A slot of the frame itself, which an OwnCell reaches directly.
    bool isOwn() const { return hops == 0 && !byRef; }
    Value& operator()(Frame& frame) const
    {
        Frame* f = &frame;
        for (int i = hops; i > 0; --i)
            f = f->parent;
        return byRef ? *f->refs[slot] : f->cells[slot];
    }
};

// A variable of the routine's own frame, the common case, without the walk
// out through the frames and the var-parameter test of a Place.
struct OwnCell {
    int slot;
    Value& operator()(Frame& frame) const { return frame.cells[slot]; }
};

class ExprCode {
public:
    explicit ExprCode(SourcePos pos) : pos(pos) {}
    virtual ~ExprCode() = default;
    ExprCode(const ExprCode&) = delete;
    ExprCode& operator=(const ExprCode&) = delete;

    virtual Value eval(Run& run, Frame& frame) const = 0;
    // For expressions the resolver marked isInteger.
    virtual qint64 integer(Run& run, Frame& frame) const { return eval(run, frame).integer(); }
    // The value as the condition of if, while and until.
    virtual bool condition(Run& run, Frame& frame) const;
    // The value of a variable or constant in place, anything else in `temp`.
    virtual const Value& operand(Run& run, Frame& frame, Value& temp) const
    {
        temp = eval(run, frame);
        return temp;
    }
    // Reading it cannot change any variable.
    virtual bool isPlain() const { return false; }

    const SourcePos pos;
};
using ExprCodePtr = std::unique_ptr<const ExprCode>;

// An element of a set or a case label: a value, or a range of values.
struct RangeCode {
    ExprCodePtr low;
    ExprCodePtr high;  // null unless a range
};

// How a statement ends: on to the next one, or leaving a loop or routine.
enum class Flow { Normal, Break, Continue, Exit };

class StmtCode {
public:
    StmtCode() = default;
    virtual ~StmtCode() = default;
    StmtCode(const StmtCode&) = delete;
    StmtCode& operator=(const StmtCode&) = delete;

    virtual Flow exec(Run& run, Frame& frame) const = 0;
};
using StmtCodePtr = std::unique_ptr<const StmtCode>;

// The left side of an assignment, or a var argument of a library routine.
class TargetCode {
public:
    TargetCode() = default;
    virtual ~TargetCode() = default;
    TargetCode(const TargetCode&) = delete;
    TargetCode& operator=(const TargetCode&) = delete;

    virtual void assign(Run& run, Frame& frame, Value value) const = 0;
};
using TargetCodePtr = std::unique_ptr<const TargetCode>;

// The object or array a value holds, for members, indexes and methods.
ScriptObject& objectOf(const Value& value, SourcePos pos);
// Arguments of library routines, host functions and methods, in order.
std::vector<Value> evalAll(const std::vector<ExprCodePtr>& codes, Run& run, Frame& frame);

// A routine's variables on the run's stack, given back when the call ends.
struct FrameCells {
    ValueStack& stack;
    std::size_t count;
    Value* values;
    FrameCells(ValueStack& s, std::size_t n) : stack(s), count(n), values(s.push(n)) {}
    ~FrameCells() { stack.pop(count); }
    FrameCells(const FrameCells&) = delete;
    FrameCells& operator=(const FrameCells&) = delete;
};

// What a call of a routine runs once its arguments are in the new frame.
struct CompiledRoutine {
    struct Initializer {
        int slot;
        ExprCodePtr value;
        Value::Type type;
        SourcePos pos;
    };
    const RoutineDecl* decl = nullptr;
    std::vector<Initializer> initializers;  // `var x: T = expr` and consts
    StmtCodePtr body;

    // Gives the frame's variables their starting values: the defaults of
    // their types in place, arrays and initialized variables built.
    void initFrame(Run& run, Frame& frame) const
    {
        for (const auto& [slot, value] : decl->initialValues)
            frame.cells[slot] = value;
        if (!decl->dynamicArrays.empty() || !decl->arrays.empty() || !initializers.empty())
            buildValues(run, frame);
    }

private:
    void buildValues(Run& run, Frame& frame) const;
};

}  // namespace orvane::script
