// Expressions: constants, variables, operators, members, indexes and sets.
#include "core/script/Compiler.h"
#include "core/script/ExceptionObject.h"
#include "core/script/Operators.h"
#include "core/script/ScriptArray.h"
#include "core/script/ScriptObject.h"

#include <functional>
#include <type_traits>

namespace orvane::script {

namespace {

// Turns the expression nodes of a script's syntax tree into trees of code objects that compute
// values when run. Compiler::expr dispatches on the node kind and recurses into the operands; each
// object owns its children and holds no run state, reading variables from the Frame it is handed.
// A result can leave a node as a boxed Value from eval, as a reference lent by operand, as a bare
// qint64 from integer or as a bool from condition. Compiler::binary picks the unboxed classes
// where the tree marks operands as integer, and BinaryCode, which tests types at run time, for
// other arithmetic, comparisons and logic.
class ConstantCode final : public ExprCode {
public:
    ConstantCode(SourcePos pos, Value value) : ExprCode(pos), value_(std::move(value)) {}
    const Value& value() const { return value_; }
    Value eval(Run&, Frame&) const override { return value_; }
    qint64 integer(Run&, Frame&) const override { return value_.integer(); }
    // The third parameter is storage for nodes that must compute their value. A constant lends its
    // own member instead, so the reference is good only while this node lives.
    const Value& operand(Run&, Frame&, Value&) const override { return value_; }
    // Evaluating a constant runs no script code and changes no variable, so BinaryCode may hold a
    // reference to its left operand across it.
    bool isPlain() const override { return true; }

private:
    const Value value_;
};

// Reads a variable through Cell, a callable that maps a Frame to a Value reference. With OwnCell
// the node can be recognised by integerCode, which then reads the slot directly; with Place it is
// read through the general lookup.
template <class Cell>
class VariableCode final : public ExprCode {
public:
    VariableCode(SourcePos pos, Cell cell) : ExprCode(pos), cell_(cell) {}
    const Cell& cell() const { return cell_; }
    Value eval(Run&, Frame& frame) const override { return cell_(frame); }
    qint64 integer(Run&, Frame& frame) const override { return cell_(frame).integer(); }
    // Lends the live cell, not a copy, so a later assignment to the variable shows through the
    // reference. A caller that runs more script code before using the value must take eval
    // instead, as BinaryCode does.
    const Value& operand(Run&, Frame& frame, Value&) const override { return cell_(frame); }
    bool isPlain() const override { return true; }

private:
    const Cell cell_;
};

class UnaryCode final : public ExprCode {
public:
    UnaryCode(SourcePos pos, TokenKind op, ExprCodePtr operand)
        : ExprCode(pos), op_(op), operand_(std::move(operand))
    {}
    Value eval(Run& run, Frame& frame) const override
    {
        const Value v = operand_->eval(run, frame);
        return located(pos, [&] { return Operators::unary(op_, v); });
    }
    // Only an integer negation is marked integer.
    qint64 integer(Run& run, Frame& frame) const override
    {
        // Subtracting as unsigned makes negation wrap: 5 gives -5, and the lowest Int64, which has
        // no positive counterpart, gives itself, where negating it as a signed number would be
        // undefined.
        return qint64(0 - quint64(operand_->integer(run, frame)));
    }

private:
    const TokenKind op_;
    const ExprCodePtr operand_;
};

// Readers of an integer operand. Constants and variables of the routine's
// own frame are read in place; anything else asks its code.
struct IntegerConstant {
    // Copied out of the ConstantCode when the tree is built, so reading it takes neither a virtual
    // call nor an unboxing.
    qint64 value;
    qint64 operator()(Run&, Frame&) const { return value; }
};

// Nothing is tested here: the slot must belong to the routine whose frame is passed, and the cell
// must hold an integer, which the integer mark on the operand promises.
struct OwnInteger {
    int slot;
    qint64 operator()(Run&, Frame& frame) const { return frame.cells[slot].integer(); }
};

// Holds a bare pointer to a child that the enclosing node owns through left_ or right_, so reader
// and owner must stay together in one node.
struct AnyInteger {
    const ExprCode* code;
    qint64 operator()(Run& run, Frame& frame) const { return code->integer(run, frame); }
};

// The arithmetic of integer expressions: + - * wrap around as Delphi's
// Int64 does; div and mod report division by zero.
struct WrappingPlus {
    // Signed overflow is undefined in C++ while unsigned arithmetic wraps, so the sum is formed as
    // quint64 and converted back: the highest Int64 plus 1 gives the lowest.
    qint64 operator()(qint64 a, qint64 b) const { return qint64(quint64(a) + quint64(b)); }
};

struct WrappingMinus {
    qint64 operator()(qint64 a, qint64 b) const { return qint64(quint64(a) - quint64(b)); }
};

struct WrappingTimes {
    qint64 operator()(qint64 a, qint64 b) const { return qint64(quint64(a) * quint64(b)); }
};

// An empty tag without a call operator. IntegerArithmeticCode tests for it at compile time and
// leaves the work to Operators::binary with op_, so one tag serves both div and mod.
struct Dividing {};

// An integer operator on two integer expressions, computed unboxed.
template <class Op, class Left, class Right>
class IntegerArithmeticCode final : public ExprCode {
public:
    IntegerArithmeticCode(SourcePos pos, TokenKind op, ExprCodePtr left, ExprCodePtr right, Left readLeft,
                          Right readRight)
        : ExprCode(pos),
          op_(op),
          left_(std::move(left)),
          right_(std::move(right)),
          readLeft_(readLeft),
          readRight_(readRight)
    {}
    // Boxing the result is left to this outer edge. In (a + b) * c the outer node calls integer on
    // the inner one, so the sum is never turned into a Value.
    Value eval(Run& run, Frame& frame) const override { return Value(integer(run, frame)); }
    qint64 integer(Run& run, Frame& frame) const override
    {
        // Both operands are fetched as plain numbers, left first, so a call on the right that
        // changes a variable read on the left no longer affects a.
        const qint64 a = readLeft_(run, frame);
        const qint64 b = readRight_(run, frame);
        // The constexpr test keeps Op()(a, b) from being compiled for Dividing, which could not be
        // called. Its operands are boxed for Operators::binary and the result is unboxed again, so
        // that result must be an integer.
        if constexpr (std::is_same_v<Op, Dividing>)
            return located(pos, [&] { return Operators::binary(op_, Value(a), Value(b)); }).integer();
        else
            return Op()(a, b);
    }

private:
    const TokenKind op_;
    const ExprCodePtr left_;
    const ExprCodePtr right_;
    const Left readLeft_;
    const Right readRight_;
};

// Works in three stages: and/or with a Boolean on the left, which may skip the right operand; the
// commonest operators on two integers, computed inline; and whatever remains through
// Operators::binary.
class BinaryCode : public ExprCode {
public:
    BinaryCode(SourcePos pos, TokenKind op, ExprCodePtr left, ExprCodePtr right)
        : ExprCode(pos), op_(op), left_(std::move(left)), right_(std::move(right))
    {}
    Value eval(Run& run, Frame& frame) const override
    {
        // The left operand is read in place only when evaluating the right
        // one cannot change it.
        Value leftTemp, rightTemp;
        // leftTemp is declared outside the expression because left may refer to it until the end
        // of the method. In s + t, t is plain and s is read by reference; in s + f(), where f may
        // assign to s, left is a copy made before the call.
        const Value& left =
            right_->isPlain() ? left_->operand(run, frame, leftTemp) : (leftTemp = left_->eval(run, frame));
        if ((op_ == TokenKind::And || op_ == TokenKind::Or) && left.isBoolean()) {
            // The left value settles the result when it is False for and, or True for or. With
            // and, the comparison with Or is false, so a False left matches and is returned with
            // the right side never evaluated; a True left goes on, and the right value becomes the
            // result.
            if (left.boolean() == (op_ == TokenKind::Or))
                return left;
            const Value right = right_->eval(run, frame);
            if (right.isBoolean())
                return right;
            return located(pos, [&] { return Operators::binary(op_, left, right); });
        }
        // No copy is needed, since no further operand is evaluated after this one. For and/or this
        // point is reached only when the left value is not Boolean.
        const Value& right = right_->operand(run, frame, rightTemp);
        if (left.isInteger() && right.isInteger()) {
            const qint64 a = left.integer();
            const qint64 b = right.integer();
            switch (op_) {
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
                // Operators without a case above, such as multiplication, leave the switch and are
                // computed by Operators::binary even for two integers.
                default:
                    break;
            }
        }
        return located(pos, [&] { return Operators::binary(op_, left, right); });
    }

protected:
    const TokenKind op_;
    const ExprCodePtr left_;
    const ExprCodePtr right_;
};

// A comparison of two integer expressions: as a condition it compares them
// unboxed; as a value it is any other binary expression.
template <class Compare, class Left, class Right>
class IntegerComparisonCode final : public BinaryCode {
public:
    IntegerComparisonCode(SourcePos pos, TokenKind op, ExprCodePtr left, ExprCodePtr right, Left readLeft,
                          Right readRight)
        : BinaryCode(pos, op, std::move(left), std::move(right)), readLeft_(readLeft), readRight_(readRight)
    {}
    // Answers a statement that needs only a truth value, without boxing a Boolean. The inherited
    // eval goes by op_ while this goes by Compare, so the two must name the same operator or a
    // comparison would differ between an if and an assignment.
    bool condition(Run& run, Frame& frame) const override
    {
        const qint64 a = readLeft_(run, frame);
        const qint64 b = readRight_(run, frame);
        return Compare()(a, b);
    }

private:
    const Left readLeft_;
    const Right readRight_;
};

// `x in [a, b..c]` tries the elements in turn; `x in array` its items.
class InCode final : public ExprCode {
public:
    InCode(SourcePos pos, ExprCodePtr item, std::vector<RangeCode> elements, ExprCodePtr set,
           SourcePos setPos)
        : ExprCode(pos),
          item_(std::move(item)),
          elements_(std::move(elements)),
          set_(std::move(set)),
          setPos_(setPos)
    {}
    Value eval(Run& run, Frame& frame) const override
    {
        // Evaluated once and reused for each element, so a call standing as the item runs a single
        // time.
        const Value item = item_->eval(run, frame);
        // A null set_ means the set was written out, even if it is empty: x in [] walks no
        // elements and gives False.
        if (!set_) {
            for (const RangeCode& element : elements_) {
                const Value low = element.low->eval(run, frame);
                if (!element.high) {
                    if (Operators::equals(item, low))
                        return Value(true);
                    continue;
                }
                const Value high = element.high->eval(run, frame);
                // An empty result from compare counts as no match. For 5 in [1, 3..7], 1 is not
                // equal; then 3 against 5 and 5 against 7 both come out at or below zero, so the
                // range matches. Elements after a match are not evaluated.
                const auto a = Operators::compare(low, item);
                const auto b = Operators::compare(item, high);
                if (a && b && *a <= 0 && *b <= 0)
                    return Value(true);
            }
            return Value(false);
        }
        const Value set = set_->eval(run, frame);
        // Whether the right side yields an array is known only at run time, so the check is made
        // here and reports the position of the right operand, not that of the operator.
        ScriptArray* array = set.array();
        if (!array)
            throw ScriptError(QStringLiteral("Set expected after 'in'"), QStringLiteral("Exception"),
                              setPos_);
        for (const Value& v : array->items())
            if (Operators::equals(item, v))
                return Value(true);
        return Value(false);
    }

private:
    const ExprCodePtr item_;
    const std::vector<RangeCode> elements_;  // when the set is written out
    const ExprCodePtr set_;                  // otherwise
    const SourcePos setPos_;
};

// Asks ExceptionClass::catches whether the class named on the right covers the class name of the
// object on the left.
class IsCode final : public ExprCode {
public:
    IsCode(SourcePos pos, ExprCodePtr object, ExprCodePtr type, SourcePos typePos)
        : ExprCode(pos), object_(std::move(object)), type_(std::move(type)), typePos_(typePos)
    {}
    Value eval(Run& run, Frame& frame) const override
    {
        const Value object = object_->eval(run, frame);
        const Value cls = type_->eval(run, frame);
        auto* type = dynamic_cast<ExceptionClass*>(cls.object().get());
        // Tested before the left value is looked at, so a right side that is no class raises the
        // error even where the left value would have given False.
        if (!cls.isObject() || !type)
            throw ScriptError(QStringLiteral("Class expected after 'is'"), QStringLiteral("Exception"),
                              typePos_);
        // A value that is no object belongs to no class, so the answer is False and not an error.
        if (!object.isObject())
            return Value(false);
        return Value(ExceptionClass::catches(type->className(), object.object()->className()));
    }

private:
    const ExprCodePtr object_;
    const ExprCodePtr type_;
    const SourcePos typePos_;
};

class MemberCode final : public ExprCode {
public:
    MemberCode(SourcePos pos, ExprCodePtr object, const QString& key)
        : ExprCode(pos), object_(std::move(object)), key_(key)
    {}
    Value eval(Run& run, Frame& frame) const override
    {
        const Value object = object_->eval(run, frame);
        // o belongs to the object held by the local Value, so that local has to stay in scope
        // until get has returned.
        ScriptObject& o = objectOf(object, pos);
        return located(pos, [&] { return o.get(key_); });
    }

private:
    const ExprCodePtr object_;
    const QString key_;
};

class IndexCode final : public ExprCode {
public:
    IndexCode(SourcePos pos, ExprCodePtr object, std::vector<ExprCodePtr> indexes)
        : ExprCode(pos), object_(std::move(object)), indexes_(std::move(indexes))
    {}
    Value eval(Run& run, Frame& frame) const override
    {
        // The base is evaluated before the indexes here; IndexTarget, which handles the same
        // syntax on the left of an assignment, takes the indexes first.
        const Value base = object_->eval(run, frame);
        std::vector<Value> index = evalAll(indexes_, run, frame);
        if (base.isString()) {
            return located(pos, [&] {
                // Strings count from 1 and use only the first index. In 'abc'[3] the index passes
                // the check against size 3 and at(2) gives 'c'; 0 and 4 raise ERangeError. The
                // check must precede the cast to int, which could cut a large index down to a
                // valid one.
                const qint64 i = index.at(0).toInteger();
                if (i < 1 || i > base.string().size())
                    throw ScriptError(QStringLiteral("Range check error"), QStringLiteral("ERangeError"));
                return Value(QString(base.string().at(int(i - 1))));
            });
        }
        ScriptObject& o = objectOf(base, pos);
        return located(pos, [&] { return o.getIndexed(index); });
    }

private:
    const ExprCodePtr object_;
    const std::vector<ExprCodePtr> indexes_;
};

// [a, b..c] as a value: an open array of the elements, ranges spelled out.
class SetCode final : public ExprCode {
public:
    SetCode(SourcePos pos, std::vector<RangeCode> elements) : ExprCode(pos), elements_(std::move(elements)) {}
    Value eval(Run& run, Frame& frame) const override
    {
        auto array = std::make_shared<ScriptArray>(0, 0, Value::Type::Empty);
        for (const auto& element : elements_) {
            const Value low = element.low->eval(run, frame);
            if (!element.high) {
                array->items().push_back(low);
                continue;
            }
            const Value high = element.high->eval(run, frame);
            located(element.low->pos, [&] {
                // Both ends are converted to integers, so 3..5 adds the integers 3, 4 and 5, while
                // single elements keep their own type. A range whose start lies above its end adds
                // nothing.
                const qint64 from = low.toInteger();
                const qint64 to = high.toInteger();
                // The limit is on the difference and applies to each range by itself: 0..100000
                // passes and adds 100001 items, 0..100001 raises the error before anything of that
                // range is added.
                if (to - from > 100000)
                    throw ScriptError(QStringLiteral("Set range too large"));
                for (qint64 i = from; i <= to; ++i)
                    array->items().push_back(Value(i));
            });
        }
        return Value(array);
    }

private:
    const std::vector<RangeCode> elements_;
};

// Guards the second switch in Compiler::binary, whose default branch takes what is left to be
// not-equal. An operator added here needs a case of its own there.
bool isComparison(TokenKind op)
{
    return op == TokenKind::Less || op == TokenKind::LessEqual || op == TokenKind::Greater ||
           op == TokenKind::GreaterEqual || op == TokenKind::Equal || op == TokenKind::NotEqual;
}

// Code<Op, Left, Right> for an integer binary expression, with the most
// direct readers of its operands: a variable of the own frame or anything
// on the left, a constant, such a variable or anything on the right.
template <template <class, class, class> class Code, class Op>
ExprCodePtr integerCode(const BinaryExpr& e, ExprCodePtr left, ExprCodePtr right)
{
    // References to the nodes themselves, taken before the pointers are moved away. They stay
    // valid because moving a unique_ptr hands over ownership without relocating the object.
    const ExprCode& l = *left;
    const ExprCode& r = *right;
    // Moves left and right into the new node, so it may run only once per call; each path below
    // ends in a single make.
    const auto make = [&](auto readLeft, auto readRight) -> ExprCodePtr {
        return std::make_unique<Code<Op, decltype(readLeft), decltype(readRight)>>(
            e.pos, e.op, std::move(left), std::move(right), readLeft, readRight);
    };
    // Picks the right reader once the left one is fixed, giving two by three combinations per
    // operator. For i + 1 with i in the own frame, the readers are OwnInteger and IntegerConstant,
    // and the node makes no virtual call to its children.
    const auto withLeft = [&](auto readLeft) {
        if (const auto* c = dynamic_cast<const ConstantCode*>(&r))
            return make(readLeft, IntegerConstant{c->value().integer()});
        if (const auto* v = dynamic_cast<const VariableCode<OwnCell>*>(&r))
            return make(readLeft, OwnInteger{v->cell().slot});
        return make(readLeft, AnyInteger{&r});
    };
    if (const auto* v = dynamic_cast<const VariableCode<OwnCell>*>(&l))
        return withLeft(OwnInteger{v->cell().slot});
    // A constant on the left ends up here too and is read through ConstantCode::integer.
    return withLeft(AnyInteger{&l});
}

}  // namespace

std::vector<ExprCodePtr> Compiler::exprs(const std::vector<ExprPtr>& list)
{
    std::vector<ExprCodePtr> codes;
    codes.reserve(list.size());
    for (const ExprPtr& e : list)
        codes.push_back(expr(*e));
    return codes;
}

// Each static_cast relies on kind naming the node's real type. A new kind needs a case here, or
// the result is null.
ExprCodePtr Compiler::expr(const Expr& e)
{
    switch (e.kind) {
        case ExprKind::Literal:
            return std::make_unique<ConstantCode>(e.pos, static_cast<const LiteralExpr&>(e).value);
        case ExprKind::Name:
            return name(static_cast<const NameExpr&>(e));
        // Nesting follows the source: a.b.c becomes a MemberCode for c that owns one for b, which
        // in turn owns the code for a.
        case ExprKind::Member: {
            const auto& member = static_cast<const MemberExpr&>(e);
            return std::make_unique<MemberCode>(e.pos, expr(*member.object), member.key);
        }
        case ExprKind::Call:
            return call(static_cast<const CallExpr&>(e));
        case ExprKind::Index: {
            const auto& index = static_cast<const IndexExpr&>(e);
            return std::make_unique<IndexCode>(e.pos, expr(*index.object), exprs(index.indexes));
        }
        case ExprKind::Unary: {
            const auto& unary = static_cast<const UnaryExpr&>(e);
            return std::make_unique<UnaryCode>(e.pos, unary.op, expr(*unary.operand));
        }
        case ExprKind::Binary:
            return binary(static_cast<const BinaryExpr&>(e));
        // Serves a set used as a value. One written directly after in is taken apart by membership
        // and never becomes an array.
        case ExprKind::Set:
            return std::make_unique<SetCode>(e.pos, ranges(static_cast<const SetExpr&>(e).elements));
    }
    return nullptr;
}

// A bare name can be a call: routines and builtins are compiled as calls with no arguments, and
// names of the remaining kinds go to hostCall.
ExprCodePtr Compiler::name(const NameExpr& e)
{
    switch (e.nameKind) {
        case NameKind::Variable: {
            const Place cell = place(e.var);
            // The own frame gets its own node type because integerCode looks for exactly
            // VariableCode<OwnCell>; a variable elsewhere still works in integer expressions, but
            // through AnyInteger.
            if (cell.isOwn())
                return std::make_unique<VariableCode<OwnCell>>(e.pos, OwnCell{cell.slot});
            return std::make_unique<VariableCode<Place>>(e.pos, cell);
        }
        case NameKind::Constant:
            return std::make_unique<ConstantCode>(e.pos, e.constant);
        case NameKind::Routine:
            return routineCall(*e.routine, {}, e.pos);
        case NameKind::Builtin:
            return builtinCall(*e.builtin, {}, e.pos);
        default:
            return hostCall(e, nullptr, e.pos);
    }
}

ExprCodePtr Compiler::binary(const BinaryExpr& e)
{
    // Must come before the operands are compiled, since membership compiles them itself and treats
    // a written-out set differently from other values.
    if (e.op == TokenKind::In || e.op == TokenKind::Is)
        return membership(e);
    ExprCodePtr left = expr(*e.left);
    ExprCodePtr right = expr(*e.right);
    if (e.isInteger) {
        switch (e.op) {
            case TokenKind::Plus:
                return integerCode<IntegerArithmeticCode, WrappingPlus>(e, std::move(left), std::move(right));
            case TokenKind::Minus:
                return integerCode<IntegerArithmeticCode, WrappingMinus>(e, std::move(left),
                                                                         std::move(right));
            case TokenKind::Star:
                return integerCode<IntegerArithmeticCode, WrappingTimes>(e, std::move(left),
                                                                         std::move(right));
            // Other operators marked integer, such as div and mod, share this branch; e.op tells
            // Operators::binary which one to compute.
            default:
                return integerCode<IntegerArithmeticCode, Dividing>(e, std::move(left), std::move(right));
        }
    }
    // Both sides must be marked integer, because the readers unbox without a type test. With one
    // side unmarked, BinaryCode checks the types at run time.
    if (e.left->isInteger && e.right->isInteger && isComparison(e.op)) {
        switch (e.op) {
            case TokenKind::Less:
                return integerCode<IntegerComparisonCode, std::less<>>(e, std::move(left), std::move(right));
            case TokenKind::LessEqual:
                return integerCode<IntegerComparisonCode, std::less_equal<>>(e, std::move(left),
                                                                             std::move(right));
            case TokenKind::Greater:
                return integerCode<IntegerComparisonCode, std::greater<>>(e, std::move(left),
                                                                          std::move(right));
            case TokenKind::GreaterEqual:
                return integerCode<IntegerComparisonCode, std::greater_equal<>>(e, std::move(left),
                                                                                std::move(right));
            case TokenKind::Equal:
                return integerCode<IntegerComparisonCode, std::equal_to<>>(e, std::move(left),
                                                                           std::move(right));
            default:
                return integerCode<IntegerComparisonCode, std::not_equal_to<>>(e, std::move(left),
                                                                               std::move(right));
        }
    }
    return std::make_unique<BinaryCode>(e.pos, e.op, std::move(left), std::move(right));
}

// For in, the right side becomes either an element list with a null set or an empty list with code
// that yields an array; InCode tells the two apart by that null.
ExprCodePtr Compiler::membership(const BinaryExpr& e)
{
    ExprCodePtr left = expr(*e.left);
    if (e.op == TokenKind::Is)
        return std::make_unique<IsCode>(e.pos, std::move(left), expr(*e.right), e.right->pos);
    if (e.right->kind != ExprKind::Set)
        return std::make_unique<InCode>(e.pos, std::move(left), std::vector<RangeCode>(), expr(*e.right),
                                        e.right->pos);
    return std::make_unique<InCode>(e.pos, std::move(left),
                                    ranges(static_cast<const SetExpr&>(*e.right).elements), nullptr,
                                    e.right->pos);
}

}  // namespace orvane::script
