#pragma once

#include "core/script/ScriptError.h"
#include "core/script/Token.h"
#include "core/script/Value.h"

#include <QString>

#include <memory>
#include <vector>

namespace orvane::script {

// The syntax tree. The parser builds it; the resolver fills the "resolved"
// fields (what each name means, frame slots); the compiler only reads it.

struct BuiltinRoutine;
struct RoutineDecl;

// A declared type: a simple type (Empty = Variant) or an array of one.
struct TypeRef {
    Value::Type type = Value::Type::Empty;
    bool isArray = false;
    bool fixedBounds = false;  // array[low..high] of ...
    qint64 low = 0;
    qint64 high = -1;
    Value::Type element = Value::Type::Empty;
};

// A variable's place: the frame of lexical `level` (0 = the program), slot
// `slot`; a var parameter is a reference held in the frame's ref table.
struct VarRef {
    int level = 0;
    int slot = 0;
    bool byRef = false;
    Value::Type type = Value::Type::Empty;
};

enum class ExprKind { Literal, Name, Member, Call, Index, Unary, Binary, Set };

struct Expr {
    explicit Expr(ExprKind k, SourcePos p) : kind(k), pos(p) {}
    virtual ~Expr() = default;
    const ExprKind kind;
    const SourcePos pos;
    // resolved: the value is sure to be an integer (integer literals and
    // Integer variables, + - * div mod of such, calls of Integer functions)
    bool isInteger = false;
};
using ExprPtr = std::unique_ptr<Expr>;

struct LiteralExpr : Expr {
    LiteralExpr(SourcePos p, Value v) : Expr(ExprKind::Literal, p), value(std::move(v)) {}
    Value value;
};

enum class NameKind { Unresolved, Variable, Constant, Routine, Builtin, Host };

struct NameExpr : Expr {
    NameExpr(SourcePos p, QString t) : Expr(ExprKind::Name, p), text(std::move(t)), key(text.toLower()) {}
    QString text;
    QString key;
    // resolved
    NameKind nameKind = NameKind::Unresolved;
    VarRef var;
    Value constant;
    RoutineDecl* routine = nullptr;
    const BuiltinRoutine* builtin = nullptr;
};

struct MemberExpr : Expr {
    MemberExpr(SourcePos p, ExprPtr o, QString n)
        : Expr(ExprKind::Member, p), object(std::move(o)), name(std::move(n)), key(name.toLower())
    {}
    ExprPtr object;
    QString name;
    QString key;
};

struct CallExpr : Expr {
    CallExpr(SourcePos p, ExprPtr c) : Expr(ExprKind::Call, p), callee(std::move(c)) {}
    ExprPtr callee;  // a NameExpr or a MemberExpr
    std::vector<ExprPtr> args;
};

struct IndexExpr : Expr {
    IndexExpr(SourcePos p, ExprPtr o) : Expr(ExprKind::Index, p), object(std::move(o)) {}
    ExprPtr object;
    std::vector<ExprPtr> indexes;
};

struct UnaryExpr : Expr {
    UnaryExpr(SourcePos p, TokenKind o, ExprPtr e) : Expr(ExprKind::Unary, p), op(o), operand(std::move(e)) {}
    TokenKind op;
    ExprPtr operand;
};

struct BinaryExpr : Expr {
    BinaryExpr(SourcePos p, TokenKind o, ExprPtr l, ExprPtr r)
        : Expr(ExprKind::Binary, p), op(o), left(std::move(l)), right(std::move(r))
    {}
    TokenKind op;
    ExprPtr left;
    ExprPtr right;
};

// [a, b..c]: a set for `in`, an open array for Format and StringReplace.
struct SetExpr : Expr {
    explicit SetExpr(SourcePos p) : Expr(ExprKind::Set, p) {}
    struct Element {
        ExprPtr low;
        ExprPtr high;  // null unless a range
    };
    std::vector<Element> elements;
};

enum class StmtKind { Assign, Call, If, Case, For, While, Repeat, Block, Try, Raise, Exit, Break, Continue };

struct Stmt {
    Stmt(StmtKind k, SourcePos p) : kind(k), pos(p) {}
    virtual ~Stmt() = default;
    const StmtKind kind;
    const SourcePos pos;
};
using StmtPtr = std::unique_ptr<Stmt>;
using StmtList = std::vector<StmtPtr>;

struct AssignStmt : Stmt {
    AssignStmt(SourcePos p, ExprPtr t, ExprPtr v)
        : Stmt(StmtKind::Assign, p), target(std::move(t)), value(std::move(v))
    {}
    ExprPtr target;
    ExprPtr value;
    // resolved: `s := s + e` on a string variable appends in place
    const Expr* appendOperand = nullptr;
};

struct CallStmt : Stmt {
    CallStmt(SourcePos p, ExprPtr e) : Stmt(StmtKind::Call, p), expr(std::move(e)) {}
    ExprPtr expr;
};

struct IfStmt : Stmt {
    explicit IfStmt(SourcePos p) : Stmt(StmtKind::If, p) {}
    ExprPtr condition;
    StmtPtr thenBranch;
    StmtPtr elseBranch;
};

struct CaseStmt : Stmt {
    explicit CaseStmt(SourcePos p) : Stmt(StmtKind::Case, p) {}
    struct Label {
        ExprPtr low;
        ExprPtr high;  // null unless a range
    };
    struct Branch {
        std::vector<Label> labels;
        StmtPtr body;
    };
    ExprPtr selector;
    std::vector<Branch> branches;
    StmtList elseBody;
    bool hasElse = false;
};

struct ForStmt : Stmt {
    explicit ForStmt(SourcePos p) : Stmt(StmtKind::For, p) {}
    ExprPtr variable;  // a NameExpr
    ExprPtr from;
    ExprPtr to;
    bool down = false;
    StmtPtr body;
};

struct WhileStmt : Stmt {
    explicit WhileStmt(SourcePos p) : Stmt(StmtKind::While, p) {}
    ExprPtr condition;
    StmtPtr body;
};

struct RepeatStmt : Stmt {
    explicit RepeatStmt(SourcePos p) : Stmt(StmtKind::Repeat, p) {}
    StmtList body;
    ExprPtr condition;
};

struct BlockStmt : Stmt {
    explicit BlockStmt(SourcePos p) : Stmt(StmtKind::Block, p) {}
    StmtList body;
};

struct TryStmt : Stmt {
    explicit TryStmt(SourcePos p) : Stmt(StmtKind::Try, p) {}
    struct Handler {
        SourcePos pos;
        QString variable;   // may be empty
        QString className;  // as written
        StmtPtr body;
        VarRef var;  // resolved
    };
    StmtList body;
    bool isFinally = false;
    StmtList finallyBody;
    std::vector<Handler> handlers;  // on ... do
    StmtList exceptBody;            // except without handlers, or the else part
};

struct RaiseStmt : Stmt {
    explicit RaiseStmt(SourcePos p) : Stmt(StmtKind::Raise, p) {}
    ExprPtr exception;  // null: re-raise
};

struct ExitStmt : Stmt {
    explicit ExitStmt(SourcePos p) : Stmt(StmtKind::Exit, p) {}
    ExprPtr value;
    VarRef result;  // resolved, when value is set
};

struct JumpStmt : Stmt {
    using Stmt::Stmt;  // Break, Continue
};

struct VarDecl {
    SourcePos pos;
    QString name;
    TypeRef type;
    ExprPtr init;
    bool isConst = false;
    int slot = 0;  // resolved
};

struct Param {
    SourcePos pos;
    QString name;
    TypeRef type;
    bool byRef = false;
    ExprPtr defaultValue;
    int slot = 0;  // resolved: slot, or ref index when byRef
};

// A procedure, a function, or the program itself (level 0).
struct RoutineDecl {
    SourcePos pos;
    QString name;
    QString key;
    bool isFunction = false;
    TypeRef resultType;
    std::vector<Param> params;
    std::vector<VarDecl> vars;  // vars and consts in order of declaration
    std::vector<std::unique_ptr<RoutineDecl>> routines;
    std::unique_ptr<BlockStmt> body;  // null for a forward declaration
    // resolved
    int level = 0;
    int slotCount = 0;
    int refCount = 0;
    int requiredParams = 0;
    std::vector<Value::Type> slotTypes;
    // What each call's frame starts with besides the arguments:
    std::vector<std::pair<int, Value>> initialValues;  // slot and its type's default
    std::vector<int> dynamicArrays;                    // slots of `array of` variables
    std::vector<const VarDecl*> initializers;          // `var x: T = expr`, consts
    std::vector<const VarDecl*> arrays;                // fixed-bound arrays, built afresh in each frame
};

// The program's parameterless routine `main`, its entry point when the
// program has no main block; nullptr when it declares none.
inline const RoutineDecl* entryPoint(const RoutineDecl& program)
{
    for (const auto& routine : program.routines)
        if (routine->key == QLatin1String("main") && routine->params.empty() && routine->body)
            return routine.get();
    return nullptr;
}

}  // namespace orvane::script
