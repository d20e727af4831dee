#pragma once

#include "core/script/ScriptError.h"

#include <QString>

namespace orvane::script {

enum class TokenKind {
    EndOfFile,
    Identifier,
    IntegerLiteral,
    FloatLiteral,
    StringLiteral,
    // keywords
    And,
    Array,
    Begin,
    Case,
    Const,
    Div,
    Do,
    Downto,
    Else,
    End,
    Except,
    Exit,
    Break,
    Continue,
    Finally,
    For,
    Function,
    If,
    In,
    Is,
    Mod,
    Nil,
    Not,
    Of,
    Or,
    Procedure,
    Program,
    Raise,
    Repeat,
    Shl,
    Shr,
    Then,
    To,
    Try,
    Type,
    Until,
    Uses,
    Var,
    While,
    Xor,
    // symbols
    Plus,
    Minus,
    Star,
    Slash,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Assign,
    Colon,
    Semicolon,
    Comma,
    Dot,
    DotDot,
    LeftParen,
    RightParen,
    LeftBracket,
    RightBracket,
};

struct Token {
    TokenKind kind = TokenKind::EndOfFile;
    QString text;  // as written (string literals: their value)
    QString key;   // identifiers and keywords in lower case
    qint64 integer = 0;
    double number = 0;
    SourcePos pos;
};

// How a token kind is named in messages: "';'", "'end'", "identifier".
QString tokenKindName(TokenKind kind);
// The keyword spelled by a lower-case word, or Identifier.
TokenKind keywordKind(const QString& key);

}  // namespace orvane::script
