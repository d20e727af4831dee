/*
 * Turns the text of an expression into a tree once and evaluates that tree against an
 * ExpressionScope as often as needed. The constructor runs Parser, so syntax errors are thrown
 * there; evaluate() walks the tree with eval(), which asks the scope for names, fields and
 * functions, so unknown ones are thrown only then. Whole numbers are kept as 64-bit integers and
 * other numbers as doubles, and arithmetic() picks its rule from those types.
 */
#include "reports/ReportExpression.h"

#include <vector>

namespace orvane::reports {

// A tree node that owns its children through args: one operand for Negate, left then right for
// Binary, the arguments in written order for Call. Fields that a kind does not use stay empty.
struct ReportExpression::Node {
    enum class Kind { Literal, Name, Field, Call, Negate, Binary } kind = Kind::Literal;
    QVariant literal;
    QString name;   // Name, Call; Field: the pipeline
    QString field;  // Field
    QChar op;       // Binary
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

using Node = ReportExpression::Node;

// Recursive descent with one method per level of binding: additive() calls multiplicative(), which
// calls unary(), which calls primary(). So "1 + 2 * 3" becomes a "+" over 1 and the product. The
// parser keeps only a reference to the text, which must outlive it.
class Parser {
public:
    explicit Parser(const QString& text) : s_(text) {}

    std::unique_ptr<Node> parse()
    {
        auto node = additive();
        // Anything left after a full expression is an error: "1 2" stops at position 3 instead of
        // yielding 1.
        skipSpace();
        if (pos_ < s_.size()) {
            fail(QStringLiteral("unexpected \"%1\"").arg(s_[pos_]));
        }
        return node;
    }

private:
    // Positions in messages count from 1. Being noreturn lets primary() end in a call to it
    // without a return value.
    [[noreturn]] void fail(const QString& message) const
    {
        throw ExpressionError(QStringLiteral("expression \"%1\", position %2: %3")
                                  .arg(s_)
                                  .arg(pos_ + 1)
                                  .arg(message)
                                  .toStdString());
    }

    void skipSpace()
    {
        while (pos_ < s_.size() && s_[pos_].isSpace()) {
            ++pos_;
        }
    }

    // Skips spaces even when the character does not match, but consumes nothing else, so callers
    // can try several characters in turn.
    bool take(QChar c)
    {
        skipSpace();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    static std::unique_ptr<Node> binary(QChar op, std::unique_ptr<Node> l, std::unique_ptr<Node> r)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Binary;
        n->op = op;
        n->args.push_back(std::move(l));
        n->args.push_back(std::move(r));
        return n;
    }

    std::unique_ptr<Node> additive()
    {
        auto left = multiplicative();
        // Folding into left as it goes makes operators of one level group from the left: "8 - 3 -
        // 2" is (8 - 3) - 2 = 3, not 7.
        for (;;) {
            if (take('+')) {
                left = binary('+', std::move(left), multiplicative());
            } else if (take('-')) {
                left = binary('-', std::move(left), multiplicative());
            } else {
                return left;
            }
        }
    }

    std::unique_ptr<Node> multiplicative()
    {
        auto left = unary();
        for (;;) {
            if (take('*')) {
                left = binary('*', std::move(left), unary());
            } else if (take('/')) {
                left = binary('/', std::move(left), unary());
            } else {
                return left;
            }
        }
    }

    std::unique_ptr<Node> unary()
    {
        if (take('-')) {
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Negate;
            // Calling itself accepts repeated signs such as "--2". As multiplicative() takes its
            // operands from here, "2 * -3" needs no parentheses.
            n->args.push_back(unary());
            return n;
        }
        return primary();
    }

    QString identifier()
    {
        // Does not skip spaces and may return an empty text. A space is therefore accepted before
        // the "." of a field but not after it.
        const qsizetype start = pos_;
        while (pos_ < s_.size() && (s_[pos_].isLetterOrNumber() || s_[pos_] == '_')) {
            ++pos_;
        }
        return s_.mid(start, pos_ - start);
    }

    std::unique_ptr<Node> primary()
    {
        skipSpace();
        if (pos_ >= s_.size()) {
            fail(QStringLiteral("the expression ends too early"));
        }
        auto n = std::make_unique<Node>();
        const QChar c = s_[pos_];
        if (c == '(') {
            ++pos_;
            auto inner = additive();
            if (!take(')')) {
                fail(QStringLiteral("\")\" expected"));
            }
            return inner;
        }
        if (c == '\'' || c == '"') {
            ++pos_;
            QString text;
            for (;;) {
                if (pos_ >= s_.size()) {
                    fail(QStringLiteral("a text is not closed"));
                }
                if (s_[pos_] == c) {
                    // A doubled quote stands for one quote character, so 'it''s' reads as it's;
                    // the other kind of quote needs no doubling.
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == c) {
                        text += c;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                text += s_[pos_++];
            }
            n->literal = text;
            return n;
        }
        if (c.isDigit()) {
            const qsizetype start = pos_;
            while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == '.')) {
                ++pos_;
            }
            const QString digits = s_.mid(start, pos_ - start);
            // The dot decides the type and so the later arithmetic: 7 is a 64-bit integer, 7.0 a
            // double.
            if (digits.contains('.')) {
                n->literal = digits.toDouble();
            } else {
                n->literal = digits.toLongLong();
            }
            return n;
        }
        if (c.isLetter() || c == '_') {
            n->name = identifier();
            if (take('.')) {
                n->kind = Node::Kind::Field;
                n->field = identifier();
                if (n->field.isEmpty()) {
                    fail(QStringLiteral("a field name is expected after \".\""));
                }
                return n;
            }
            if (take('(')) {
                n->kind = Node::Kind::Call;
                // "f()" is tested first because additive() cannot parse nothing; for the same
                // reason a trailing comma as in "f(1,)" is an error.
                if (!take(')')) {
                    do {
                        n->args.push_back(additive());
                    } while (take(','));
                    if (!take(')')) {
                        fail(QStringLiteral("\")\" expected"));
                    }
                }
                return n;
            }
            n->kind = Node::Kind::Name;
            return n;
        }
        fail(QStringLiteral("unexpected \"%1\"").arg(c));
    }

    const QString& s_;
    qsizetype pos_ = 0;
};

bool isText(const QVariant& v)
{
    return v.metaType().id() == QMetaType::QString;
}

QVariant arithmetic(QChar op, const QVariant& l, const QVariant& r)
{
    // A text on either side turns "+" into joining, so "1" + 2 gives "12". The other operators
    // convert texts to numbers.
    if (op == '+' && (isText(l) || isText(r))) {
        return l.toString() + r.toString();
    }
    const bool integral =
        l.metaType().id() == QMetaType::LongLong && r.metaType().id() == QMetaType::LongLong;
    // Division is left out so that 7 / 2 gives 3.5 rather than 3. An operand of another integer
    // type also takes the double path.
    if (integral && op != '/') {
        const qint64 a = l.toLongLong();
        const qint64 b = r.toLongLong();
        return op == '+' ? a + b : op == '-' ? a - b : a * b;
    }
    const double a = l.toDouble();
    const double b = r.toDouble();
    switch (op.unicode()) {
        case '+':
            return a + b;
        case '-':
            return a - b;
        case '*':
            return a * b;
        default:
            // Dividing by zero yields 0.0 rather than an error or infinity.
            return b == 0 ? QVariant(0.0) : QVariant(a / b);
    }
}

QVariant eval(const Node& n, const ExpressionScope& scope)
{
    switch (n.kind) {
        case Node::Kind::Literal:
            return n.literal;
        case Node::Kind::Name: {
            auto v = scope.name(n.name);
            if (!v) {
                throw ExpressionError(QStringLiteral("unknown name \"%1\"").arg(n.name).toStdString());
            }
            return *v;
        }
        case Node::Kind::Field: {
            auto v = scope.field(n.name, n.field);
            if (!v) {
                throw ExpressionError(
                    QStringLiteral("unknown field \"%1.%2\"").arg(n.name, n.field).toStdString());
            }
            return *v;
        }
        case Node::Kind::Call: {
            // Arguments are evaluated before the function is looked up, so an unknown name among
            // them is reported ahead of an unknown function.
            QVariantList args;
            for (const auto& a : n.args) {
                args << eval(*a, scope);
            }
            auto v = scope.call(n.name, args);
            if (!v) {
                throw ExpressionError(QStringLiteral("unknown function \"%1\"").arg(n.name).toStdString());
            }
            return *v;
        }
        case Node::Kind::Negate: {
            const QVariant v = eval(*n.args[0], scope);
            // Keeps a 64-bit integer whole; other values go through double, so a text "5" becomes
            // -5.0.
            return v.metaType().id() == QMetaType::LongLong ? QVariant(-v.toLongLong())
                                                            : QVariant(-v.toDouble());
        }
        case Node::Kind::Binary:
            // Both operands are evaluated, and C++ does not fix which comes first, so scope
            // lookups must not depend on their order.
            return arithmetic(n.op, eval(*n.args[0], scope), eval(*n.args[1], scope));
    }
    return {};
}

}  // namespace

ReportExpression::ReportExpression(const QString& text) : root_(Parser(text).parse()) {}
// Defaulted here, where Node is complete, because destroying the owned tree needs its full
// definition.
ReportExpression::~ReportExpression() = default;
ReportExpression::ReportExpression(ReportExpression&&) noexcept = default;
ReportExpression& ReportExpression::operator=(ReportExpression&&) noexcept = default;

QVariant ReportExpression::evaluate(const ExpressionScope& scope) const
{
    return eval(*root_, scope);
}

}  // namespace orvane::reports
