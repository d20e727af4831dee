/*
 * Turns a token list into a syntax tree by recursive descent, roughly one method per construct and
 * per level of operator precedence. The methods share the position index_, which only moves
 * forward, and append faults to diagnostics_. A syntax fault is recorded by fail and thrown as
 * Resync; the loops over declarations and statements catch it, skip ahead with synchronize and go
 * on, so one pass can report several faults. Nesting objects watch the depth, and passing the
 * limit ends the parse through TooDeep. parseProgram is the way in and returns a tree even after
 * faults.
 */
#include "core/script/Parser.h"

namespace orvane::script {

namespace {

struct TypeName {
    const char* name;
    Value::Type type;
};

// Declared type names and the value type a variable of that type holds;
// any other name (TObject, TStringList, ...) declares a Variant.
constexpr TypeName kTypeNames[] = {
    {"integer", Value::Type::Integer},      {"int64", Value::Type::Integer},
    {"longint", Value::Type::Integer},      {"cardinal", Value::Type::Integer},
    {"longword", Value::Type::Integer},     {"word", Value::Type::Integer},
    {"byte", Value::Type::Integer},         {"smallint", Value::Type::Integer},
    {"shortint", Value::Type::Integer},     {"uint64", Value::Type::Integer},
    {"nativeint", Value::Type::Integer},    {"double", Value::Type::Float},
    {"real", Value::Type::Float},           {"extended", Value::Type::Float},
    {"single", Value::Type::Float},         {"currency", Value::Type::Float},
    {"comp", Value::Type::Float},           {"string", Value::Type::String},
    {"ansistring", Value::Type::String},    {"widestring", Value::Type::String},
    {"unicodestring", Value::Type::String}, {"shortstring", Value::Type::String},
    {"char", Value::Type::String},          {"ansichar", Value::Type::String},
    {"widechar", Value::Type::String},      {"pchar", Value::Type::String},
    {"boolean", Value::Type::Boolean},      {"bytebool", Value::Type::Boolean},
    {"wordbool", Value::Type::Boolean},     {"longbool", Value::Type::Boolean},
    {"tdatetime", Value::Type::DateTime},   {"tdate", Value::Type::DateTime},
    {"ttime", Value::Type::DateTime},
};

// The key must already be in lower case, like the names in the table. An unknown name is no error:
// Empty stands for a Variant.
Value::Type typeNamed(const QString& key)
{
    for (const TypeName& t : kTypeNames)
        if (key == QLatin1String(t.name))
            return t.type;
    return Value::Type::Empty;
}

// These words reach the parser as identifiers, so they act as directives only where parseRoutine
// asks, right after a routine's header.
bool isDirective(const QString& key)
{
    static const char* const directives[] = {"forward", "overload", "inline", "register", "stdcall", "cdecl"};
    for (const char* d : directives)
        if (key == QLatin1String(d))
            return true;
    return false;
}

}  // namespace

// The token list must not be empty, since peek and advance work from its last element, and it
// should end with EndOfFile, the token at which the skipping loops stop. It is not changed
// afterwards, so references and pointers to tokens stay valid during the parse.
Parser::Parser(std::vector<Token> tokens, std::vector<Diagnostic>& diagnostics)
    : tokens_(std::move(tokens)), diagnostics_(diagnostics)
{}

// levels_ counts what this guard has added and nesting_ what the parser holds in total; the limit
// applies to the total. The fault is reported at the current token before the throw, because the
// handler in parseProgram adds no message.
void Parser::Nesting::deeper()
{
    ++levels_;
    if (++parser_.nesting_ > kMaxNesting) {
        parser_.report(parser_.peek(), QStringLiteral("The program nests too deeply: more than %1 levels of "
                                                      "statements, parentheses or operators")
                                           .arg(kMaxNesting));
        throw TooDeep{};
    }
}

const Token& Parser::peek(int ahead) const
{
    // Looking past the end yields the last token again instead of reading outside the list.
    const std::size_t i = std::min(index_ + ahead, tokens_.size() - 1);
    return tokens_[i];
}

// Stays on the last token once it is reached, so a loop that calls this until it meets some token
// must also stop at EndOfFile.
const Token& Parser::advance()
{
    const Token& t = tokens_[index_];
    if (index_ + 1 < tokens_.size())
        ++index_;
    return t;
}

// For words such as "on" and "out", which have meaning only in certain places and are plain
// identifiers elsewhere.
bool Parser::checkWord(const char* word) const
{
    return peek().kind == TokenKind::Identifier && peek().key == QLatin1String(word);
}

bool Parser::match(TokenKind kind)
{
    if (!check(kind))
        return false;
    advance();
    return true;
}

QString Parser::describe(const Token& token) const
{
    switch (token.kind) {
        case TokenKind::Identifier:
            return QStringLiteral("identifier '%1'").arg(token.text);
        case TokenKind::IntegerLiteral:
        case TokenKind::FloatLiteral:
            return QStringLiteral("number %1").arg(token.text);
        case TokenKind::StringLiteral:
            return QStringLiteral("string '%1'").arg(token.text);
        default:
            return tokenKindName(token.kind);
    }
}

// A token of the wrong kind is not consumed, so recovery starts from it.
const Token& Parser::expect(TokenKind kind)
{
    if (!check(kind))
        fail(peek(), QStringLiteral("Expected %1 but found %2").arg(tokenKindName(kind), describe(peek())));
    return advance();
}

// Records a fault and lets parsing go on from the same place; fail is the variant that gives up
// the current construct.
void Parser::report(const Token& at, const QString& message)
{
    diagnostics_.push_back({at.pos, message});
}

void Parser::fail(const Token& at, const QString& message)
{
    report(at, message);
    throw Resync{};
}

// Skips to a place where parsing can resume. In "x := ; y := 1;" the fault is found at the first
// semicolon, which is consumed here, and parsing goes on with y.
void Parser::synchronize()
{
    for (;;) {
        switch (peek().kind) {
            case TokenKind::Semicolon:
                advance();
                return;
            // These close or divide an enclosing construct, so they are left for the method that
            // is waiting for them.
            case TokenKind::End:
            case TokenKind::Until:
            case TokenKind::Except:
            case TokenKind::Finally:
            case TokenKind::EndOfFile:
                return;
            default:
                advance();
        }
    }
}

// The tree may be incomplete after a fault, with body still null for instance, so callers have to
// look at the diagnostics before they rely on it.
std::unique_ptr<RoutineDecl> Parser::parseProgram()
{
    auto program = std::make_unique<RoutineDecl>();
    program->pos = peek().pos;
    try {
        parseProgramInto(*program);
    } catch (const TooDeep&) {
    }
    return program;
}

void Parser::parseProgramInto(RoutineDecl& program)
{
    try {
        if (match(TokenKind::Program)) {
            program.name = expect(TokenKind::Identifier).text;
            program.key = program.name.toLower();
            expect(TokenKind::Semicolon);
        }
        if (match(TokenKind::Uses)) {
            // The unit names are skipped without being stored.
            while (!check(TokenKind::Semicolon) && !check(TokenKind::EndOfFile))
                advance();
            expect(TokenKind::Semicolon);
        }
    } catch (const Resync&) {
        synchronize();
    }
    parseDeclarations(program);
    // A program whose entry point is its procedure main may end after its
    // declarations; running it calls main.
    if (check(TokenKind::EndOfFile) && entryPoint(program))
        return;
    try {
        // parseBlock builds a BlockStmt but returns it as a StmtPtr, which is what makes the cast
        // valid; release hands the ownership over to body. If parseBlock throws, body is left as
        // it was.
        program.body.reset(static_cast<BlockStmt*>(parseBlock().release()));
        // The final dot may be missing at the end of the text. Whatever follows the dot is not
        // looked at.
        if (!check(TokenKind::EndOfFile))
            expect(TokenKind::Dot);
    } catch (const Resync&) {
    }
}

// Serves the program and each routine alike, storing what it finds in owner. Sections may come in
// any order and repeat.
void Parser::parseDeclarations(RoutineDecl& owner)
{
    for (;;) {
        try {
            switch (peek().kind) {
                case TokenKind::Var:
                    advance();
                    parseVariables(owner, false);
                    break;
                case TokenKind::Const:
                    advance();
                    parseVariables(owner, true);
                    break;
                case TokenKind::Type:
                    skipTypeSection();
                    break;
                case TokenKind::Procedure:
                case TokenKind::Function:
                    owner.routines.push_back(parseRoutine());
                    break;
                // The token is left in place, so that the caller finds its begin.
                default:
                    return;
            }
        } catch (const Resync&) {
            synchronize();
        }
    }
}

// Reads declarations for as long as a line starts with an identifier. Names are gathered first
// because the type comes after them: "a, b: Integer;" gives two entries that share one type.
void Parser::parseVariables(RoutineDecl& owner, bool isConst)
{
    while (check(TokenKind::Identifier)) {
        std::vector<const Token*> names{&advance()};
        while (match(TokenKind::Comma))
            names.push_back(&expect(TokenKind::Identifier));
        TypeRef type;
        // The colon and type are optional for a constant but required for a variable. The comma
        // expression makes the condition true once expect has consumed the colon.
        if (isConst ? match(TokenKind::Colon) : (expect(TokenKind::Colon), true))
            type = parseType();
        ExprPtr init;
        if (isConst)
            expect(TokenKind::Equal);
        if (isConst || match(TokenKind::Equal)) {
            // An initializer is a single owned expression and can be moved into one declaration
            // only. With several names init is therefore null in the loop below, and moving it
            // each time does no harm.
            if (names.size() > 1)
                fail(peek(), QStringLiteral("Only one variable can be initialized"));
            init = parseExpression();
        }
        // Nothing is added to owner before the semicolon is found, so a faulty line leaves no
        // partial entries.
        expect(TokenKind::Semicolon);
        for (const Token* name : names) {
            VarDecl decl;
            decl.pos = name->pos;
            decl.name = name->text;
            decl.type = type;
            decl.isConst = isConst;
            decl.init = std::move(init);
            owner.vars.push_back(std::move(decl));
        }
    }
}

void Parser::skipTypeSection()
{
    const Token& at = advance();
    // report is used instead of fail, so the section is passed over with one message and the
    // declarations after it are still read.
    report(at, QStringLiteral("Type declarations are not supported"));
    while (!check(TokenKind::EndOfFile) && !check(TokenKind::Var) && !check(TokenKind::Const) &&
           !check(TokenKind::Procedure) && !check(TokenKind::Function) && !check(TokenKind::Begin))
        advance();
}

std::unique_ptr<RoutineDecl> Parser::parseRoutine()
{
    // Routines can contain routines through parseDeclarations, so this recursion counts toward the
    // depth limit as well.
    const Nesting nesting(*this);
    auto routine = std::make_unique<RoutineDecl>();
    routine->isFunction = advance().kind == TokenKind::Function;
    const Token& name = expect(TokenKind::Identifier);
    routine->pos = name.pos;
    routine->name = name.text;
    routine->key = name.key;
    if (match(TokenKind::LeftParen)) {
        if (!check(TokenKind::RightParen))
            parseParams(*routine);
        expect(TokenKind::RightParen);
    }
    if (routine->isFunction) {
        expect(TokenKind::Colon);
        routine->resultType = parseType();
    }
    expect(TokenKind::Semicolon);
    bool forward = false;
    // Each directive ends with its own semicolon, as in "overload; stdcall;". Of these, only
    // forward changes the result.
    while (check(TokenKind::Identifier) && isDirective(peek().key)) {
        forward = forward || peek().key == QLatin1String("forward");
        advance();
        expect(TokenKind::Semicolon);
    }
    // A forward declaration is returned with no body, and the full routine later becomes a second
    // entry in the owner's list.
    if (forward)
        return routine;
    // Local variables and nested routines are stored in this routine, not in the one around it.
    parseDeclarations(*routine);
    routine->body.reset(static_cast<BlockStmt*>(parseBlock().release()));
    expect(TokenKind::Semicolon);
    return routine;
}

// Reads groups separated by semicolons, each with its own modifier and type. var and out both set
// byRef, while const is accepted but leaves no mark on the parameter.
void Parser::parseParams(RoutineDecl& routine)
{
    do {
        bool byRef = false;
        if (match(TokenKind::Var) || checkWord("out")) {
            byRef = true;
            if (checkWord("out"))
                advance();
        } else {
            match(TokenKind::Const);
        }
        std::vector<const Token*> names{&expect(TokenKind::Identifier)};
        while (match(TokenKind::Comma))
            names.push_back(&expect(TokenKind::Identifier));
        TypeRef type;
        // A parameter may go without a type; it then keeps the default TypeRef.
        if (match(TokenKind::Colon))
            type = parseType();
        ExprPtr defaultValue;
        if (match(TokenKind::Equal))
            defaultValue = parseExpression();
        for (const Token* name : names) {
            Param p;
            p.pos = name->pos;
            p.name = name->text;
            p.type = type;
            p.byRef = byRef;
            if (defaultValue && names.size() == 1)
                p.defaultValue = std::move(defaultValue);
            routine.params.push_back(std::move(p));
        }
    } while (match(TokenKind::Semicolon));
}

// Bounds are literal integers with an optional minus, so a named constant is refused here.
qint64 Parser::parseBound()
{
    const bool negative = match(TokenKind::Minus);
    const qint64 v = expect(TokenKind::IntegerLiteral).integer;
    return negative ? -v : v;
}

TypeRef Parser::parseType()
{
    TypeRef type;
    if (match(TokenKind::Array)) {
        type.isArray = true;
        type.type = Value::Type::Array;
        if (match(TokenKind::LeftBracket)) {
            type.fixedBounds = true;
            type.low = parseBound();
            expect(TokenKind::DotDot);
            type.high = parseBound();
            expect(TokenKind::RightBracket);
            // The difference may be at most 10,000,000, so 0..10000000 is accepted and 0..10000001
            // is not. Equal bounds make an array of one element.
            if (type.high < type.low || type.high - type.low > 10'000'000)
                fail(peek(), QStringLiteral("Invalid array bounds"));
        }
        expect(TokenKind::Of);
        // For "array of const" the element type is left at its default.
        if (match(TokenKind::Const))
            return type;
        // Only the value type of the element is kept; for an array of arrays that is simply Array.
        type.element = parseType().type;
        return type;
    }
    const Token& name = expect(TokenKind::Identifier);
    type.type = typeNamed(name.key);
    // A length such as the 20 in string[20] is checked for form and then dropped.
    if (name.key == QLatin1String("string") && match(TokenKind::LeftBracket)) {
        expect(TokenKind::IntegerLiteral);
        expect(TokenKind::RightBracket);
    }
    return type;
}

// Stops in front of a terminator without consuming it, so the caller can check which one it was.
// EndOfFile always ends the list, which keeps an unclosed block from looping.
StmtList Parser::parseStatements(std::initializer_list<TokenKind> terminators)
{
    auto atEnd = [&] {
        for (TokenKind k : terminators)
            if (check(k))
                return true;
        return check(TokenKind::EndOfFile);
    };
    StmtList list;
    while (!atEnd()) {
        const std::size_t start = index_;
        try {
            // An empty statement comes back as null and is not stored, so ";;" adds nothing.
            if (StmtPtr s = parseStatement())
                list.push_back(std::move(s));
            // A semicolon separates statements, so the last one before the terminator may go
            // without it.
            if (match(TokenKind::Semicolon) || atEnd())
                continue;
            fail(peek(), QStringLiteral("Expected ';' but found %1").arg(describe(peek())));
        } catch (const Resync&) {
            synchronize();
            // Guarantees progress. A stray until inside begin and end is consumed neither by
            // parseStatement nor by synchronize, and without this step the loop would meet it
            // forever.
            if (index_ == start && !atEnd())
                advance();
        }
    }
    return list;
}

StmtPtr Parser::parseBlock()
{
    const Token& begin = expect(TokenKind::Begin);
    auto block = std::make_unique<BlockStmt>(begin.pos);
    block->body = parseStatements({TokenKind::End});
    expect(TokenKind::End);
    return block;
}

StmtPtr Parser::parseStatement()
{
    const Nesting nesting(*this);
    const Token& t = peek();
    switch (t.kind) {
        // These mark an empty statement. The token stays for the caller, which may need it to
        // close its construct.
        case TokenKind::Semicolon:
        case TokenKind::End:
        case TokenKind::Else:
        case TokenKind::Until:
        case TokenKind::Except:
        case TokenKind::Finally:
            return nullptr;
        case TokenKind::Begin:
            return parseBlock();
        case TokenKind::If:
            return parseIf();
        case TokenKind::Case:
            return parseCase();
        case TokenKind::For:
            return parseFor();
        case TokenKind::While:
            return parseWhile();
        case TokenKind::Repeat:
            return parseRepeat();
        case TokenKind::Try:
            return parseTry();
        case TokenKind::Raise: {
            auto s = std::make_unique<RaiseStmt>(advance().pos);
            // A bare raise is allowed and leaves exception null.
            if (!check(TokenKind::Semicolon) && !check(TokenKind::End) && !check(TokenKind::Else) &&
                !check(TokenKind::Until))
                s->exception = parseExpression();
            return s;
        }
        case TokenKind::Exit: {
            auto s = std::make_unique<ExitStmt>(advance().pos);
            if (match(TokenKind::LeftParen)) {
                if (!check(TokenKind::RightParen))
                    s->value = parseExpression();
                expect(TokenKind::RightParen);
            }
            return s;
        }
        case TokenKind::Break:
            return std::make_unique<JumpStmt>(StmtKind::Break, advance().pos);
        case TokenKind::Continue:
            return std::make_unique<JumpStmt>(StmtKind::Continue, advance().pos);
        default:
            break;
    }
    // Assignments and calls begin alike, so the target is read first and the next token decides.
    // parsePostfix stops before operators: in "a = 1" it takes only a, and parseStatements then
    // reports the equals sign.
    ExprPtr target = parsePostfix();
    if (check(TokenKind::Assign)) {
        const SourcePos pos = advance().pos;
        if (target->kind == ExprKind::Call || target->kind == ExprKind::Literal)
            fail(t, QStringLiteral("Left side cannot be assigned to"));
        return std::make_unique<AssignStmt>(pos, std::move(target), parseExpression());
    }
    // A name or member alone counts as a call without parentheses, whereas a literal or an indexed
    // element does not make a statement.
    if (target->kind != ExprKind::Name && target->kind != ExprKind::Member && target->kind != ExprKind::Call)
        fail(t, QStringLiteral("Statement expected but found %1").arg(describe(t)));
    return std::make_unique<CallStmt>(t.pos, std::move(target));
}

StmtPtr Parser::parseIf()
{
    auto s = std::make_unique<IfStmt>(advance().pos);
    s->condition = parseExpression();
    expect(TokenKind::Then);
    s->thenBranch = parseStatement();
    // An else goes to the nearest if, because the inner parseStatement sees it first. After "then
    // x;" the semicolon has ended the statement, and the else no longer belongs to this if.
    if (match(TokenKind::Else))
        s->elseBranch = parseStatement();
    return s;
}

StmtPtr Parser::parseCase()
{
    auto s = std::make_unique<CaseStmt>(advance().pos);
    s->selector = parseExpression();
    expect(TokenKind::Of);
    while (!check(TokenKind::Else) && !check(TokenKind::End) && !check(TokenKind::EndOfFile)) {
        CaseStmt::Branch branch;
        do {
            CaseStmt::Label label;
            label.low = parseExpression();
            // high stays null for a single value, which sets "3" apart from a range such as
            // "3..5".
            if (match(TokenKind::DotDot))
                label.high = parseExpression();
            branch.labels.push_back(std::move(label));
        } while (match(TokenKind::Comma));
        expect(TokenKind::Colon);
        branch.body = parseStatement();
        s->branches.push_back(std::move(branch));
        // The semicolon may be left out only after the last branch; if another label follows,
        // expect(End) below reports it.
        if (!match(TokenKind::Semicolon))
            break;
    }
    if (match(TokenKind::Else)) {
        // Sets an else part that is empty apart from one that is absent.
        s->hasElse = true;
        s->elseBody = parseStatements({TokenKind::End});
    }
    expect(TokenKind::End);
    return s;
}

StmtPtr Parser::parseFor()
{
    auto s = std::make_unique<ForStmt>(advance().pos);
    // The control variable must be a plain name, not a member or an array element.
    const Token& name = expect(TokenKind::Identifier);
    s->variable = std::make_unique<NameExpr>(name.pos, name.text);
    expect(TokenKind::Assign);
    s->from = parseExpression();
    if (match(TokenKind::Downto))
        s->down = true;
    else
        expect(TokenKind::To);
    s->to = parseExpression();
    expect(TokenKind::Do);
    s->body = parseStatement();
    return s;
}

StmtPtr Parser::parseWhile()
{
    auto s = std::make_unique<WhileStmt>(advance().pos);
    s->condition = parseExpression();
    expect(TokenKind::Do);
    s->body = parseStatement();
    return s;
}

StmtPtr Parser::parseRepeat()
{
    auto s = std::make_unique<RepeatStmt>(advance().pos);
    s->body = parseStatements({TokenKind::Until});
    expect(TokenKind::Until);
    s->condition = parseExpression();
    return s;
}

StmtPtr Parser::parseTry()
{
    auto s = std::make_unique<TryStmt>(advance().pos);
    // Both words end the body, since only the word found there tells which form of try this is.
    s->body = parseStatements({TokenKind::Except, TokenKind::Finally});
    if (match(TokenKind::Finally)) {
        s->isFinally = true;
        s->finallyBody = parseStatements({TokenKind::End});
        expect(TokenKind::End);
        return s;
    }
    expect(TokenKind::Except);
    // The first word after except picks the form: a list of typed handlers, or plain statements
    // that go to exceptBody.
    if (!checkWord("on")) {
        s->exceptBody = parseStatements({TokenKind::End});
        expect(TokenKind::End);
        return s;
    }
    while (checkWord("on")) {
        TryStmt::Handler h;
        h.pos = advance().pos;
        const Token& first = expect(TokenKind::Identifier);
        // Only the colon shows what the first name was: in "on E: Exception do" it is the
        // variable, in "on Exception do" the class.
        if (match(TokenKind::Colon)) {
            h.variable = first.text;
            h.className = expect(TokenKind::Identifier).text;
        } else {
            h.className = first.text;
        }
        expect(TokenKind::Do);
        h.body = parseStatement();
        s->handlers.push_back(std::move(h));
        if (!match(TokenKind::Semicolon))
            break;
    }
    // exceptBody is used again for the else part, so whether handlers is empty tells the two uses
    // apart.
    if (match(TokenKind::Else))
        s->exceptBody = parseStatements({TokenKind::End});
    expect(TokenKind::End);
    return s;
}

// Comparisons bind loosest and at most one is taken per level. "a > 0 and b" therefore reads as a
// > (0 and b), and joining two comparisons needs parentheses; in "a < b < c" the second sign is
// left for the caller to refuse.
ExprPtr Parser::parseExpression()
{
    const Nesting nesting(*this);
    ExprPtr left = parseSimple();
    switch (peek().kind) {
        case TokenKind::Equal:
        case TokenKind::NotEqual:
        case TokenKind::Less:
        case TokenKind::Greater:
        case TokenKind::LessEqual:
        case TokenKind::GreaterEqual:
        case TokenKind::In:
        case TokenKind::Is: {
            const Token& op = advance();
            return std::make_unique<BinaryExpr>(op.pos, op.kind, std::move(left), parseSimple());
        }
        default:
            return left;
    }
}

// The loop builds the tree to the left, so 10 - 4 - 3 is (10 - 4) - 3 and gives 3.
ExprPtr Parser::parseSimple()
{
    ExprPtr left = parseTerm();
    Nesting chain(*this);
    while (check(TokenKind::Plus) || check(TokenKind::Minus) || check(TokenKind::Or) ||
           check(TokenKind::Xor)) {
        // A long chain does not recurse here, but each operator puts the tree one level deeper.
        // Counting them keeps the tree within the limit for code that walks it recursively.
        chain.deeper();
        const Token& op = advance();
        left = std::make_unique<BinaryExpr>(op.pos, op.kind, std::move(left), parseTerm());
    }
    return left;
}

ExprPtr Parser::parseTerm()
{
    ExprPtr left = parseFactor();
    Nesting chain(*this);
    for (;;) {
        switch (peek().kind) {
            case TokenKind::Star:
            case TokenKind::Slash:
            case TokenKind::Div:
            case TokenKind::Mod:
            // and binds as tightly as multiplication, above or and the comparisons.
            case TokenKind::And:
            case TokenKind::Shl:
            case TokenKind::Shr: {
                chain.deeper();
                const Token& op = advance();
                left = std::make_unique<BinaryExpr>(op.pos, op.kind, std::move(left), parseFactor());
                break;
            }
            default:
                return left;
        }
    }
}

// A sign or not applies to the next factor alone: "-a * b" is (-a) * b, and "not a = b" is (not a)
// = b.
ExprPtr Parser::parseFactor()
{
    if (check(TokenKind::Not) || check(TokenKind::Minus) || check(TokenKind::Plus)) {
        const Nesting nesting(*this);
        const Token& op = advance();
        ExprPtr operand = parseFactor();
        // A leading plus leaves no node in the tree, so its operand is not checked for being a
        // number.
        if (op.kind == TokenKind::Plus)
            return operand;
        return std::make_unique<UnaryExpr>(op.pos, op.kind, std::move(operand));
    }
    return parsePostfix();
}

// Wraps the expression in one node per suffix, from left to right: a.b(1)[2] is an index on a call
// on a member of a.
ExprPtr Parser::parsePostfix()
{
    ExprPtr e = parsePrimary();
    Nesting chain(*this);
    for (;;) {
        if (check(TokenKind::Dot) || check(TokenKind::LeftParen) || check(TokenKind::LeftBracket))
            chain.deeper();
        if (check(TokenKind::Dot)) {
            advance();
            const Token& name = expect(TokenKind::Identifier);
            e = std::make_unique<MemberExpr>(name.pos, std::move(e), name.text);
        } else if (check(TokenKind::LeftParen)) {
            // Only a name or member can be called, so f(1)(2) is refused at the second
            // parenthesis.
            if (e->kind != ExprKind::Name && e->kind != ExprKind::Member)
                fail(peek(), QStringLiteral("Expression is not callable"));
            advance();
            auto call = std::make_unique<CallExpr>(e->pos, std::move(e));
            call->args = parseArguments(TokenKind::RightParen);
            e = std::move(call);
        } else if (check(TokenKind::LeftBracket)) {
            const SourcePos pos = advance().pos;
            auto index = std::make_unique<IndexExpr>(pos, std::move(e));
            // "a[1, 2]" gives one node with two indexes, while "a[1][2]" gives two nested nodes
            // with one each.
            index->indexes = parseArguments(TokenKind::RightBracket);
            // parseArguments accepts an empty list for the sake of calls like f(), so empty
            // brackets have to be refused here.
            if (index->indexes.empty())
                fail(peek(), QStringLiteral("Index expected"));
            e = std::move(index);
        } else {
            return e;
        }
    }
}

// The caller has consumed the opening bracket; the closing one is consumed here. A comma must be
// followed by another expression.
std::vector<ExprPtr> Parser::parseArguments(TokenKind close)
{
    std::vector<ExprPtr> args;
    if (!check(close)) {
        do
            args.push_back(parseExpression());
        while (match(TokenKind::Comma));
    }
    expect(close);
    return args;
}

ExprPtr Parser::parsePrimary()
{
    const Token& t = peek();
    switch (t.kind) {
        case TokenKind::IntegerLiteral:
            advance();
            return std::make_unique<LiteralExpr>(t.pos, Value(t.integer));
        case TokenKind::FloatLiteral:
            advance();
            return std::make_unique<LiteralExpr>(t.pos, Value(t.number));
        case TokenKind::StringLiteral:
            advance();
            return std::make_unique<LiteralExpr>(t.pos, Value(t.text));
        case TokenKind::Nil:
            advance();
            // nil becomes the same Null value that the operators work with.
            return std::make_unique<LiteralExpr>(t.pos, Value::null());
        case TokenKind::Identifier:
            advance();
            return std::make_unique<NameExpr>(t.pos, t.text);
        // Parentheses leave no node of their own; the grouping lives on in the shape of the tree.
        case TokenKind::LeftParen: {
            advance();
            ExprPtr e = parseExpression();
            expect(TokenKind::RightParen);
            return e;
        }
        // Brackets at the start of an operand form a set such as [1, 3..5], where high stays null
        // for a single element; [] is valid and has no elements.
        case TokenKind::LeftBracket: {
            advance();
            auto set = std::make_unique<SetExpr>(t.pos);
            if (!check(TokenKind::RightBracket)) {
                do {
                    SetExpr::Element element;
                    element.low = parseExpression();
                    if (match(TokenKind::DotDot))
                        element.high = parseExpression();
                    set->elements.push_back(std::move(element));
                } while (match(TokenKind::Comma));
            }
            expect(TokenKind::RightBracket);
            return set;
        }
        default:
            // The token is not consumed, so a closing word such as end is still there for
            // synchronize to stop at.
            fail(t, QStringLiteral("Expected expression but found %1").arg(describe(t)));
    }
}

}  // namespace orvane::script
