#pragma once

#include "core/script/Ast.h"

#include <initializer_list>
#include <vector>

namespace orvane::script {

// Recursive descent over the tokens of one program. A fault is added to
// `diagnostics` and parsing resumes after the next ';' (or at 'end',
// 'until', 'except', 'finally'), so that one run reports several faults.
// The tree is complete only when no diagnostic was added.
class Parser {
public:
    // How deep a program's tree may grow: nested routines and statements,
    // parentheses, and the operands of one chain of operators. The resolver,
    // the compiler, the compiled code and the tree's own destruction recurse
    // along it, so a deeper text is refused instead of overflowing the stack.
    static constexpr int kMaxNesting = 1000;

    Parser(std::vector<Token> tokens, std::vector<Diagnostic>& diagnostics);
    std::unique_ptr<RoutineDecl> parseProgram();

private:
    struct Resync {};
    struct TooDeep {};  // ends the whole parse
    // Deepens the tree for its lifetime; deeper() adds one more level.
    class Nesting {
    public:
        explicit Nesting(Parser& parser) : parser_(parser) { deeper(); }
        ~Nesting() { parser_.nesting_ -= levels_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        void deeper();

    private:
        Parser& parser_;
        int levels_ = 0;
    };

    const Token& peek(int ahead = 0) const;
    const Token& advance();
    bool check(TokenKind kind) const { return peek().kind == kind; }
    bool checkWord(const char* word) const;
    bool match(TokenKind kind);
    const Token& expect(TokenKind kind);
    QString describe(const Token& token) const;
    [[noreturn]] void fail(const Token& at, const QString& message);
    void report(const Token& at, const QString& message);
    void synchronize();

    void parseProgramInto(RoutineDecl& program);
    void parseDeclarations(RoutineDecl& owner);
    void parseVariables(RoutineDecl& owner, bool isConst);
    void skipTypeSection();
    std::unique_ptr<RoutineDecl> parseRoutine();
    void parseParams(RoutineDecl& routine);
    TypeRef parseType();
    qint64 parseBound();

    StmtList parseStatements(std::initializer_list<TokenKind> terminators);
    StmtPtr parseStatement();
    StmtPtr parseIf();
    StmtPtr parseCase();
    StmtPtr parseFor();
    StmtPtr parseWhile();
    StmtPtr parseRepeat();
    StmtPtr parseTry();
    StmtPtr parseBlock();

    ExprPtr parseExpression();
    ExprPtr parseSimple();
    ExprPtr parseTerm();
    ExprPtr parseFactor();
    ExprPtr parsePostfix();
    ExprPtr parsePrimary();
    std::vector<ExprPtr> parseArguments(TokenKind close);

    std::vector<Token> tokens_;
    std::vector<Diagnostic>& diagnostics_;
    std::size_t index_ = 0;
    int nesting_ = 0;
};

}  // namespace orvane::script
