/*
 * Ties token kinds to their spelling through one table, read in both directions. tokenKindName()
 * goes from a kind to the text shown in messages, and keywordKind() goes from a word to its
 * keyword. The second relies on the order of both the table and the TokenKind enum: keywords come
 * before symbols, and Xor is the last keyword.
 */
#include "core/script/Token.h"

#include <QHash>

namespace orvane::script {

namespace {

// One fixed spelling of a token. Kinds whose text varies, such as identifiers and literals, have
// no row and are named in the switch of tokenKindName().
struct Spelling {
    TokenKind kind;
    const char* text;
};

// Keywords first: keywordKind() reads the table up to `Xor`.
constexpr Spelling kSpellings[] = {
    {TokenKind::And, "and"},
    {TokenKind::Array, "array"},
    {TokenKind::Begin, "begin"},
    {TokenKind::Case, "case"},
    {TokenKind::Const, "const"},
    {TokenKind::Div, "div"},
    {TokenKind::Do, "do"},
    {TokenKind::Downto, "downto"},
    {TokenKind::Else, "else"},
    {TokenKind::End, "end"},
    {TokenKind::Except, "except"},
    {TokenKind::Exit, "exit"},
    {TokenKind::Break, "break"},
    {TokenKind::Continue, "continue"},
    {TokenKind::Finally, "finally"},
    {TokenKind::For, "for"},
    {TokenKind::Function, "function"},
    {TokenKind::If, "if"},
    {TokenKind::In, "in"},
    {TokenKind::Is, "is"},
    {TokenKind::Mod, "mod"},
    {TokenKind::Nil, "nil"},
    {TokenKind::Not, "not"},
    {TokenKind::Of, "of"},
    {TokenKind::Or, "or"},
    {TokenKind::Procedure, "procedure"},
    {TokenKind::Program, "program"},
    {TokenKind::Raise, "raise"},
    {TokenKind::Repeat, "repeat"},
    {TokenKind::Shl, "shl"},
    {TokenKind::Shr, "shr"},
    {TokenKind::Then, "then"},
    {TokenKind::To, "to"},
    {TokenKind::Try, "try"},
    {TokenKind::Type, "type"},
    {TokenKind::Until, "until"},
    {TokenKind::Uses, "uses"},
    {TokenKind::Var, "var"},
    {TokenKind::While, "while"},
    {TokenKind::Xor, "xor"},
    {TokenKind::Plus, "+"},
    {TokenKind::Minus, "-"},
    {TokenKind::Star, "*"},
    {TokenKind::Slash, "/"},
    {TokenKind::Equal, "="},
    {TokenKind::NotEqual, "<>"},
    {TokenKind::Less, "<"},
    {TokenKind::Greater, ">"},
    {TokenKind::LessEqual, "<="},
    {TokenKind::GreaterEqual, ">="},
    {TokenKind::Assign, ":="},
    {TokenKind::Colon, ":"},
    {TokenKind::Semicolon, ";"},
    {TokenKind::Comma, ","},
    {TokenKind::Dot, "."},
    {TokenKind::DotDot, ".."},
    {TokenKind::LeftParen, "("},
    {TokenKind::RightParen, ")"},
    {TokenKind::LeftBracket, "["},
    {TokenKind::RightBracket, "]"},
};

}  // namespace

QString tokenKindName(TokenKind kind)
{
    switch (kind) {
        case TokenKind::EndOfFile:
            return QStringLiteral("end of file");
        case TokenKind::Identifier:
            return QStringLiteral("identifier");
        case TokenKind::IntegerLiteral:
        case TokenKind::FloatLiteral:
            return QStringLiteral("number");
        case TokenKind::StringLiteral:
            return QStringLiteral("string");
        default:
            break;
    }
    // Keywords and symbols share this search, so End gives 'end' and Assign gives ':=', quotes
    // included.
    for (const Spelling& s : kSpellings)
        if (s.kind == kind)
            return QStringLiteral("'%1'").arg(QLatin1String(s.text));
    // Reached by a kind that has neither a case above nor a row in the table.
    return QStringLiteral("?");
}

TokenKind keywordKind(const QString& key)
{
    for (const Spelling& s : kSpellings) {
        // Ends the search at the first symbol row. A new keyword needs an enum value no greater
        // than Xor and a row above Plus, or it is not found here.
        if (s.kind > TokenKind::Xor)
            break;
        // The comparison is exact, so the caller must pass the word in lower case: "begin" matches
        // and "Begin" does not.
        if (key == QLatin1String(s.text))
            return s.kind;
    }
    // Words such as "true" have no row and count as identifiers too.
    return TokenKind::Identifier;
}

}  // namespace orvane::script
