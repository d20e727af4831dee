/*
 * Walks the parsed tree and writes what it finds into the nodes themselves: slots, levels, the
 * kind of a name, start values and hints for the compiled code. resolveRoutine() opens a Scope for
 * a routine, declares its names and then descends through its statements to the expressions. There
 * resolveName() settles names that are read or called, and resolveTarget() those that are assigned
 * to. Children are resolved before their parent is judged, because the checks read what was stored
 * in the children. A fault is only recorded, so the walk goes on behind it.
 */
#include "core/script/Resolver.h"

#include "core/script/BuiltinRoutine.h"
#include "core/script/RuntimeLibrary.h"
#include "core/script/ScriptArray.h"

namespace orvane::script {

void Resolver::error(SourcePos pos, const QString& message)
{
    diagnostics_.push_back({pos, message});
}

// Records how a slot without an initializer starts. An array without fixed bounds goes to
// dynamicArrays, any other typed slot gets the default of its type, and type Empty gets no entry.
// Arrays with fixed bounds are left out because resolveRoutine() lists such variables in
// routine.arrays.
void Resolver::startValue(RoutineDecl& routine, int slot, const TypeRef& type)
{
    if (type.fixedBounds)
        return;
    if (type.type == Value::Type::Array)
        routine.dynamicArrays.push_back(slot);
    else if (type.type != Value::Type::Empty)
        routine.initialValues.emplace_back(slot, defaultValue(type.type));
}

void Resolver::resolveProgram(RoutineDecl& program)
{
    resolveRoutine(program, nullptr);
}

// The order matters: Result, parameters, variables and nested routines are declared first, then
// the nested bodies are resolved, then the initializers and last the routine's own body. `outer`
// is null for the program, which gets level 0; its routines get level 1, and routines inside those
// level 2.
void Resolver::resolveRoutine(RoutineDecl& routine, Scope* outer)
{
    routine.level = outer ? outer->routine().level + 1 : 0;
    Scope scope(outer, routine);
    // Names are declared in lower case, so Total and TOTAL clash, while the message keeps the
    // spelling of the text.
    auto declare = [&](SourcePos pos, const QString& name, const Scope::Symbol& symbol) {
        if (!scope.declare(name.toLower(), symbol))
            error(pos, QStringLiteral("Identifier redeclared: '%1'").arg(name));
    };
    // Result must be allocated before anything else: Exit with a value and an assignment to the
    // function's name both write to slot 0 by number.
    if (routine.isFunction) {
        Scope::Symbol result;
        result.var = scope.allocate(routine.resultType.type);
        declare(routine.pos, QStringLiteral("Result"), result);
        startValue(routine, result.var.slot, routine.resultType);
    }
    // -1 means that no default has been seen yet. The first parameter with a default fixes the
    // count: for (a, b = 1, c = 2) it becomes 1. Without defaults it becomes the number of
    // parameters after the loop. A parameter without a default behind one that has it is a fault,
    // since arguments are matched by position.
    routine.requiredParams = -1;
    for (std::size_t i = 0; i < routine.params.size(); ++i) {
        Param& p = routine.params[i];
        Scope::Symbol symbol;
        // Reference parameters are numbered by refCount, apart from the slots that the scope
        // allocates. A reference and a value can therefore both have slot 0, and only byRef tells
        // them apart.
        if (p.byRef) {
            p.slot = routine.refCount++;
            symbol.var = {routine.level, p.slot, true, p.type.type};
        } else {
            symbol.var = scope.allocate(p.type.type);
            p.slot = symbol.var.slot;
        }
        // The default is resolved before its own parameter is declared, so it can use earlier
        // parameters but not itself.
        if (p.defaultValue) {
            resolveExpr(p.defaultValue.get(), scope);
            if (routine.requiredParams < 0)
                routine.requiredParams = int(i);
        } else if (routine.requiredParams >= 0) {
            error(p.pos, QStringLiteral("Default value required for '%1'").arg(p.name));
        }
        declare(p.pos, p.name, symbol);
    }
    if (routine.requiredParams < 0)
        routine.requiredParams = int(routine.params.size());
    for (VarDecl& v : routine.vars) {
        Scope::Symbol symbol;
        symbol.var = scope.allocate(v.type.type);
        symbol.readOnly = v.isConst;
        v.slot = symbol.var.slot;
        // A variable has either an initializer or a start value. The lists filled here hold
        // pointers to `v`, so nothing may move the elements of routine.vars afterwards.
        if (v.init)
            routine.initializers.push_back(&v);
        else
            startValue(routine, v.slot, v.type);
        if (v.type.fixedBounds)
            routine.arrays.push_back(&v);
        declare(v.pos, v.name, symbol);
    }
    // All nested routines are declared before the first of their bodies is resolved, so that
    // siblings can call each other whatever their order in the text.
    for (auto& nested : routine.routines) {
        Scope::Symbol symbol;
        symbol.kind = Scope::Symbol::Kind::Routine;
        symbol.routine = nested.get();
        // A heading without a body may be followed by the same name with one. The full declaration
        // then takes the place of the heading, so that names resolved later point to the
        // RoutineDecl that has the body. Any other repeated name is reported.
        const Scope::Symbol* existing = scope.findLocal(nested->key);
        if (existing && existing->kind == Scope::Symbol::Kind::Routine && !existing->routine->body &&
            nested->body)
            scope.replace(nested->key, symbol);
        else
            declare(nested->pos, nested->name, symbol);
    }
    // Loops are counted per routine, so a break in one body is not matched to a loop of another.
    const int outerLoops = loopDepth_;
    loopDepth_ = 0;
    for (auto& nested : routine.routines)
        if (nested->body)
            resolveRoutine(*nested, &scope);
    // Initializers and the body come after the nested routines because a call is checked against
    // requiredParams, which is worked out when the called routine is resolved.
    for (VarDecl& v : routine.vars)
        if (v.init)
            resolveExpr(v.init.get(), scope);
    if (routine.body)
        resolveStatements(routine.body->body, scope);
    loopDepth_ = outerLoops;
}

void Resolver::resolveStatements(StmtList& list, Scope& scope)
{
    for (StmtPtr& s : list)
        resolveStatement(s.get(), scope);
}

void Resolver::resolveStatement(Stmt* stmt, Scope& scope)
{
    // Null is an empty statement or a missing branch; the If case, for one, passes on its else
    // branch without a test.
    if (!stmt)
        return;
    switch (stmt->kind) {
        case StmtKind::Assign: {
            auto& s = static_cast<AssignStmt&>(*stmt);
            resolveTarget(*s.target, scope);
            resolveExpr(s.value.get(), scope);
            // This has to come last, since it compares the kinds and slots that the two calls
            // above stored.
            markAppend(s);
            break;
        }
        case StmtKind::Call:
            resolveExpr(static_cast<CallStmt&>(*stmt).expr.get(), scope);
            break;
        case StmtKind::If: {
            auto& s = static_cast<IfStmt&>(*stmt);
            resolveExpr(s.condition.get(), scope);
            resolveStatement(s.thenBranch.get(), scope);
            resolveStatement(s.elseBranch.get(), scope);
            break;
        }
        case StmtKind::Case: {
            auto& s = static_cast<CaseStmt&>(*stmt);
            resolveExpr(s.selector.get(), scope);
            for (auto& branch : s.branches) {
                for (auto& label : branch.labels) {
                    resolveExpr(label.low.get(), scope);
                    if (label.high)
                        resolveExpr(label.high.get(), scope);
                }
                resolveStatement(branch.body.get(), scope);
            }
            resolveStatements(s.elseBody, scope);
            break;
        }
        case StmtKind::For: {
            auto& s = static_cast<ForStmt&>(*stmt);
            // The loop variable is written to, so it follows the rules of an assignment target and
            // a constant is refused. The bounds are resolved before loopDepth_ grows because they
            // are not part of the body.
            resolveTarget(*s.variable, scope);
            resolveExpr(s.from.get(), scope);
            resolveExpr(s.to.get(), scope);
            ++loopDepth_;
            resolveStatement(s.body.get(), scope);
            --loopDepth_;
            break;
        }
        case StmtKind::While: {
            auto& s = static_cast<WhileStmt&>(*stmt);
            resolveExpr(s.condition.get(), scope);
            ++loopDepth_;
            resolveStatement(s.body.get(), scope);
            --loopDepth_;
            break;
        }
        case StmtKind::Repeat: {
            auto& s = static_cast<RepeatStmt&>(*stmt);
            ++loopDepth_;
            resolveStatements(s.body, scope);
            --loopDepth_;
            resolveExpr(s.condition.get(), scope);
            break;
        }
        case StmtKind::Block:
            resolveStatements(static_cast<BlockStmt&>(*stmt).body, scope);
            break;
        case StmtKind::Try:
            resolveTry(static_cast<TryStmt&>(*stmt), scope);
            break;
        case StmtKind::Raise: {
            auto& s = static_cast<RaiseStmt&>(*stmt);
            if (s.exception)
                resolveExpr(s.exception.get(), scope);
            break;
        }
        case StmtKind::Exit: {
            auto& s = static_cast<ExitStmt&>(*stmt);
            if (!s.value)
                break;
            // The value is stored through the same variable as Result: this routine's level, slot
            // 0, not by reference. Outside a function there is no such slot, so the value is not
            // even resolved.
            if (!scope.routine().isFunction) {
                error(s.pos, QStringLiteral("Exit with a value outside a function"));
                break;
            }
            resolveExpr(s.value.get(), scope);
            s.result = {scope.routine().level, 0, false, scope.routine().resultType.type};
            break;
        }
        case StmtKind::Break:
        case StmtKind::Continue:
            if (loopDepth_ == 0)
                error(stmt->pos, QStringLiteral("BREAK or CONTINUE outside of loop"));
            break;
    }
}

void Resolver::resolveTry(TryStmt& s, Scope& scope)
{
    resolveStatements(s.body, scope);
    resolveStatements(s.finallyBody, scope);
    for (auto& h : s.handlers) {
        // Each handler has its own scope within the same routine, so its variable takes a slot of
        // that routine's frame but is visible only in the handler. The scope is new and empty, so
        // the name cannot clash and the result of declare() is not needed.
        Scope handlerScope(&scope, scope.routine());
        if (!h.variable.isEmpty()) {
            Scope::Symbol symbol;
            symbol.var = handlerScope.allocate(Value::Type::Empty);
            symbol.readOnly = true;
            h.var = symbol.var;
            handlerScope.declare(h.variable.toLower(), symbol);
        }
        resolveStatement(h.body.get(), handlerScope);
    }
    resolveStatements(s.exceptBody, scope);
}

namespace {

// Operators that give an integer for two integers. Anything else, comparisons included, answers
// false.
bool isIntegerArithmetic(TokenKind op)
{
    return op == TokenKind::Plus || op == TokenKind::Minus || op == TokenKind::Star || op == TokenKind::Div ||
           op == TokenKind::Mod;
}

// Whether the compiled code may compute the expression as a plain integer.
bool integerTyped(const Expr& expr)
{
    // Operands are judged by their stored isInteger flag, so they must have been resolved before.
    // With an Integer variable n, the flags in -(n + 1) become true for n and 1, then for the sum,
    // then for the minus. Whatever is not listed, such as a member, an index or a function named
    // without an argument list, counts as not integer.
    switch (expr.kind) {
        case ExprKind::Literal:
            return static_cast<const LiteralExpr&>(expr).value.isInteger();
        case ExprKind::Name: {
            const auto& name = static_cast<const NameExpr&>(expr);
            return (name.nameKind == NameKind::Variable && name.var.type == Value::Type::Integer) ||
                   (name.nameKind == NameKind::Constant && name.constant.isInteger());
        }
        case ExprKind::Unary: {
            const auto& e = static_cast<const UnaryExpr&>(expr);
            return e.op == TokenKind::Minus && e.operand->isInteger;
        }
        case ExprKind::Binary: {
            const auto& e = static_cast<const BinaryExpr&>(expr);
            return isIntegerArithmetic(e.op) && e.left->isInteger && e.right->isInteger;
        }
        case ExprKind::Call: {
            const auto& e = static_cast<const CallExpr&>(expr);
            if (e.callee->kind != ExprKind::Name)
                return false;
            const auto& callee = static_cast<const NameExpr&>(*e.callee);
            return callee.nameKind == NameKind::Routine && callee.routine->isFunction &&
                   callee.routine->resultType.type == Value::Type::Integer;
        }
        default:
            return false;
    }
}

}  // namespace

// `expr` must not be null. The flag is set after the descent because it is derived from the names
// and flags found below.
void Resolver::resolveExpr(Expr* expr, Scope& scope)
{
    resolveExprKind(expr, scope);
    expr->isInteger = integerTyped(*expr);
}

void Resolver::resolveExprKind(Expr* expr, Scope& scope)
{
    switch (expr->kind) {
        case ExprKind::Literal:
            break;
        case ExprKind::Name:
            resolveName(static_cast<NameExpr&>(*expr), scope, false);
            break;
        case ExprKind::Member:
            resolveExpr(static_cast<MemberExpr&>(*expr).object.get(), scope);
            break;
        case ExprKind::Call:
            resolveCall(static_cast<CallExpr&>(*expr), scope);
            break;
        case ExprKind::Index: {
            auto& e = static_cast<IndexExpr&>(*expr);
            resolveExpr(e.object.get(), scope);
            for (auto& i : e.indexes)
                resolveExpr(i.get(), scope);
            break;
        }
        case ExprKind::Unary:
            resolveExpr(static_cast<UnaryExpr&>(*expr).operand.get(), scope);
            break;
        case ExprKind::Binary: {
            auto& e = static_cast<BinaryExpr&>(*expr);
            resolveExpr(e.left.get(), scope);
            resolveExpr(e.right.get(), scope);
            break;
        }
        case ExprKind::Set:
            for (auto& element : static_cast<SetExpr&>(*expr).elements) {
                resolveExpr(element.low.get(), scope);
                if (element.high)
                    resolveExpr(element.high.get(), scope);
            }
            break;
    }
}

// `called` is true when an argument list follows; resolveCall() then counts the arguments itself.
// A bare name is a call without arguments, so it is a fault if the routine requires some.
void Resolver::resolveName(NameExpr& name, Scope& scope, bool called)
{
    if (const Scope::Symbol* symbol = scope.find(name.key)) {
        if (symbol->kind == Scope::Symbol::Kind::Variable) {
            name.nameKind = NameKind::Variable;
            name.var = symbol->var;
        } else {
            name.nameKind = NameKind::Routine;
            name.routine = symbol->routine;
            if (!called && symbol->routine->requiredParams > 0)
                error(name.pos, QStringLiteral("Not enough actual parameters"));
        }
        return;
    }
    // The library is asked only after the scopes, so a program may declare a name that the library
    // also has.
    if (const BuiltinRoutine* builtin = RuntimeLibrary::find(name.key)) {
        name.nameKind = NameKind::Builtin;
        name.builtin = builtin;
        if (!called && builtin->minArgs > 0)
            error(name.pos, QStringLiteral("Not enough actual parameters"));
        return;
    }
    if (auto constant = RuntimeLibrary::constant(name.key)) {
        name.nameKind = NameKind::Constant;
        name.constant = *constant;
        return;
    }
    // Not a fault here: whether the host knows the name shows only at run time.
    name.nameKind = NameKind::Host;
}

// Arguments are resolved first because the checks for variable parameters need to know what each
// one is. The arguments of a member call are not counted, as nothing here describes the member.
// Any other callee must be a NameExpr, which the cast relies on.
void Resolver::resolveCall(CallExpr& call, Scope& scope)
{
    for (auto& arg : call.args)
        resolveExpr(arg.get(), scope);
    if (call.callee->kind == ExprKind::Member) {
        resolveExpr(call.callee.get(), scope);
        return;
    }
    auto& name = static_cast<NameExpr&>(*call.callee);
    resolveName(name, scope, true);
    const int count = int(call.args.size());
    switch (name.nameKind) {
        case NameKind::Routine: {
            const RoutineDecl& r = *name.routine;
            if (count < r.requiredParams)
                error(call.pos, QStringLiteral("Not enough actual parameters"));
            else if (count > int(r.params.size()))
                error(call.pos, QStringLiteral("Too many actual parameters"));
            // The loop is bounded by both counts, so surplus arguments, already reported, do not
            // index past the parameters. A reference parameter accepts only a plain variable, not
            // a member or an array element.
            for (int i = 0; i < count && i < int(r.params.size()); ++i)
                if (r.params[i].byRef && !isVariable(*call.args[i]))
                    error(call.args[i]->pos, QStringLiteral("Variable required"));
            break;
        }
        case NameKind::Builtin: {
            const BuiltinRoutine& b = *name.builtin;
            // A negative maxArgs means no upper limit.
            if (count < b.minArgs)
                error(call.pos, QStringLiteral("Not enough actual parameters"));
            else if (b.maxArgs >= 0 && count > b.maxArgs)
                error(call.pos, QStringLiteral("Too many actual parameters"));
            // Bit i of varParams marks argument i as one the routine writes to: a mask of 5 marks
            // the first and the third. The limit of 32 keeps the shift within a 32-bit mask.
            // Unlike script routines, built-in ones also accept members and elements here.
            for (int i = 0; i < count && i < 32; ++i)
                if ((b.varParams >> i & 1u) && !isAssignable(*call.args[i]))
                    error(call.args[i]->pos, QStringLiteral("Variable required"));
            break;
        }
        case NameKind::Variable:
        case NameKind::Constant:
            error(call.pos, QStringLiteral("'%1' is not a routine").arg(name.text));
            break;
        default:
            break;
    }
}

// Resolves an expression that is written to. For a member only the object is resolved, as that
// part is read; an index is resolved like any other expression.
void Resolver::resolveTarget(Expr& target, Scope& scope)
{
    if (target.kind == ExprKind::Member) {
        resolveExpr(static_cast<MemberExpr&>(target).object.get(), scope);
        return;
    }
    if (target.kind == ExprKind::Index) {
        resolveExpr(&target, scope);
        return;
    }
    if (target.kind != ExprKind::Name) {
        error(target.pos, QStringLiteral("Left side cannot be assigned to"));
        return;
    }
    auto& name = static_cast<NameExpr&>(target);
    const Scope::Symbol* symbol = scope.find(name.key);
    if (symbol && symbol->kind == Scope::Symbol::Kind::Variable) {
        // The name is still filled in after the fault, so that later steps find a resolved
        // variable.
        if (symbol->readOnly)
            error(name.pos, QStringLiteral("Left side cannot be assigned to"));
        name.nameKind = NameKind::Variable;
        name.var = symbol->var;
        return;
    }
    // Inside a function, assigning to its name sets its result. The walk outwards also finds the
    // function from a routine nested in it: if F has level 1, `F := 3` in a procedure of level 2
    // writes to level 1, slot 0. Outside of F the name falls through to the fault below.
    if (symbol && symbol->routine->isFunction) {
        for (Scope* s = &scope; s; s = s->parent()) {
            if (&s->routine() == symbol->routine) {
                name.nameKind = NameKind::Variable;
                name.var = {symbol->routine->level, 0, false, symbol->routine->resultType.type};
                return;
            }
        }
    }
    // A name left to the host can be read but not assigned to, so an unknown name is a fault here,
    // unlike in resolveName().
    if (symbol || RuntimeLibrary::find(name.key) || RuntimeLibrary::constant(name.key))
        error(name.pos, QStringLiteral("Left side cannot be assigned to"));
    else
        error(name.pos, QStringLiteral("Undeclared identifier: '%1'").arg(name.text));
}

// Gives a useful answer only once the expression is resolved, since nameKind is set then.
bool Resolver::isVariable(const Expr& expr) const
{
    return expr.kind == ExprKind::Name && static_cast<const NameExpr&>(expr).nameKind == NameKind::Variable;
}

bool Resolver::isAssignable(const Expr& expr) const
{
    return isVariable(expr) || expr.kind == ExprKind::Member || expr.kind == ExprKind::Index;
}

// Used by markAppend() to tell that evaluating the expression runs no code that could assign to a
// script variable. Anything not listed counts as unsuitable, which merely costs the shortcut.
bool Resolver::isSimple(const Expr& expr) const
{
    switch (expr.kind) {
        case ExprKind::Literal:
            return true;
        case ExprKind::Name: {
            const auto kind = static_cast<const NameExpr&>(expr).nameKind;
            return kind == NameKind::Variable || kind == NameKind::Constant;
        }
        case ExprKind::Unary:
            return isSimple(*static_cast<const UnaryExpr&>(expr).operand);
        case ExprKind::Binary: {
            const auto& e = static_cast<const BinaryExpr&>(expr);
            return isSimple(*e.left) && isSimple(*e.right);
        }
        case ExprKind::Index: {
            const auto& e = static_cast<const IndexExpr&>(expr);
            for (const auto& i : e.indexes)
                if (!isSimple(*i))
                    return false;
            return isSimple(*e.object);
        }
        case ExprKind::Call: {
            const auto& e = static_cast<const CallExpr&>(expr);
            if (e.callee->kind != ExprKind::Name)
                return false;
            const auto& callee = static_cast<const NameExpr&>(*e.callee);
            // Script and host routines are ruled out because they might change the target, and so
            // are built-in ones that write to an argument.
            if (callee.nameKind != NameKind::Builtin || callee.builtin->varParams != 0)
                return false;
            for (const auto& a : e.args)
                if (!isSimple(*a))
                    return false;
            return true;
        }
        default:
            return false;
    }
}

// `s := s + e` where e cannot change s: appending to s in place gives the
// same result without copying s, which keeps string-building loops linear.
void Resolver::markAppend(AssignStmt& stmt)
{
    // The left operand must be the bare name. In a tree for (s + a) + b it is itself a sum, so the
    // statement is not marked.
    if (stmt.target->kind != ExprKind::Name || stmt.value->kind != ExprKind::Binary)
        return;
    const auto& target = static_cast<const NameExpr&>(*stmt.target);
    const auto& sum = static_cast<const BinaryExpr&>(*stmt.value);
    if (target.nameKind != NameKind::Variable || sum.op != TokenKind::Plus ||
        sum.left->kind != ExprKind::Name)
        return;
    // All three parts are needed to tell that both names are the same variable: levels separate
    // the frames, and value and reference slots are numbered apart.
    const auto& left = static_cast<const NameExpr&>(*sum.left);
    if (left.nameKind != NameKind::Variable || left.var.level != target.var.level ||
        left.var.slot != target.var.slot || left.var.byRef != target.var.byRef)
        return;
    // Type Empty is let through because it does not rule out a string; with other types, such as
    // Integer, `+` is no append.
    if (target.var.type != Value::Type::String && target.var.type != Value::Type::Empty)
        return;
    // appendOperand points into stmt.value, which keeps ownership, so the value must stay in place
    // as long as the mark is used.
    if (isSimple(*sum.right))
        stmt.appendOperand = sum.right.get();
}

}  // namespace orvane::script
