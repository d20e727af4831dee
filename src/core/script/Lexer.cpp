/*
 * Turns program text into tokens in one forward pass, with a single read position and a line and
 * column that move with it. tokenize() skips blanks and comments, looks at the next character, and
 * either hands over to a reader for names, numbers or strings or builds an operator token itself.
 * Each reader starts on the first character of its token and stops just after the last. Faults are
 * recorded with their position and reading continues, so one pass can report several.
 */
#include "core/script/Lexer.h"

namespace orvane::script {

// Both arguments are held by reference and must outlive the lexer.
Lexer::Lexer(const QString& text, std::vector<Diagnostic>& diagnostics)
    : text_(text), diagnostics_(diagnostics)
{}

// Past the end this gives a null character, which is neither digit nor letter, so loops that test
// for those need no bounds check of their own.
QChar Lexer::peek(int ahead) const
{
    const int i = index_ + ahead;
    return i < text_.size() ? text_.at(i) : QChar();
}

// Does not check for the end, so the caller must know that a character is left. All movement goes
// through here, or line_ and column_ would drift from index_.
QChar Lexer::advance()
{
    const QChar c = text_.at(index_++);
    if (c == QLatin1Char('\n')) {
        ++line_;
        column_ = 1;
    } else {
        ++column_;
    }
    return c;
}

void Lexer::fault(SourcePos pos, const QString& message)
{
    diagnostics_.push_back({pos, message});
}

void Lexer::skipBlank()
{
    while (index_ < text_.size()) {
        const QChar c = peek();
        if (c.isSpace()) {
            advance();
        } else if (c == QLatin1Char('/') && peek(1) == QLatin1Char('/')) {
            while (index_ < text_.size() && peek() != QLatin1Char('\n'))
                advance();
        } else if (c == QLatin1Char('{')) {
            // Remembered so that an unterminated comment is reported where it opens, not at the
            // end of the text. The first closing brace ends the comment; inner opening braces are
            // not counted.
            const SourcePos start = here();
            while (index_ < text_.size() && peek() != QLatin1Char('}'))
                advance();
            if (index_ >= text_.size())
                fault(start, QStringLiteral("Unterminated comment"));
            else
                advance();
        } else if (c == QLatin1Char('(') && peek(1) == QLatin1Char('*')) {
            const SourcePos start = here();
            // Both opening characters are passed before the search, otherwise the star in "(*)"
            // would also count as part of the closing pair.
            advance();
            advance();
            while (index_ < text_.size() && !(peek() == QLatin1Char('*') && peek(1) == QLatin1Char(')')))
                advance();
            if (index_ >= text_.size()) {
                fault(start, QStringLiteral("Unterminated comment"));
            } else {
                advance();
                advance();
            }
        } else {
            return;
        }
    }
}

std::vector<Token> Lexer::tokenize()
{
    std::vector<Token> tokens;
    for (;;) {
        skipBlank();
        if (index_ >= text_.size()) {
            // Keeps the kind a new Token starts with, and marks the position just past the text.
            Token eof;
            eof.pos = here();
            tokens.push_back(eof);
            return tokens;
        }
        const QChar c = peek();
        if (c.isLetter() || c == QLatin1Char('_')) {
            tokens.push_back(identifier());
            continue;
        }
        // A '$' with no letter or digit after it is not a number and falls through to the illegal
        // character case.
        if (c.isDigit() || (c == QLatin1Char('$') && peek(1).isLetterOrNumber())) {
            tokens.push_back(number());
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
            tokens.push_back(stringLiteral());
            continue;
        }
        Token t;
        // Taken before one() or two() advances, so the token points at its first character.
        t.pos = here();
        const QChar n = peek(1);
        auto two = [&](TokenKind kind) {
            advance();
            advance();
            t.kind = kind;
        };
        auto one = [&](TokenKind kind) {
            advance();
            t.kind = kind;
        };
        switch (c.unicode()) {
            case '+':
                one(TokenKind::Plus);
                break;
            case '-':
                one(TokenKind::Minus);
                break;
            case '*':
                one(TokenKind::Star);
                break;
            case '/':
                one(TokenKind::Slash);
                break;
            case '=':
                one(TokenKind::Equal);
                break;
            case ',':
                one(TokenKind::Comma);
                break;
            case ';':
                one(TokenKind::Semicolon);
                break;
            case '(':
                one(TokenKind::LeftParen);
                break;
            case ')':
                one(TokenKind::RightParen);
                break;
            case '[':
                one(TokenKind::LeftBracket);
                break;
            case ']':
                one(TokenKind::RightBracket);
                break;
            case '<':
                // The longer operator is tried first, here and in the cases below; otherwise "<="
                // would come out as two tokens.
                if (n == QLatin1Char('>'))
                    two(TokenKind::NotEqual);
                else if (n == QLatin1Char('='))
                    two(TokenKind::LessEqual);
                else
                    one(TokenKind::Less);
                break;
            case '>':
                if (n == QLatin1Char('='))
                    two(TokenKind::GreaterEqual);
                else
                    one(TokenKind::Greater);
                break;
            case ':':
                if (n == QLatin1Char('='))
                    two(TokenKind::Assign);
                else
                    one(TokenKind::Colon);
                break;
            case '.':
                if (n == QLatin1Char('.'))
                    two(TokenKind::DotDot);
                else
                    one(TokenKind::Dot);
                break;
            default:
                // No token is added, but the character must be consumed or the loop would meet it
                // again forever.
                fault(t.pos, QStringLiteral("Illegal character '%1'").arg(c));
                advance();
                continue;
        }
        tokens.push_back(t);
    }
}

Token Lexer::identifier()
{
    Token t;
    t.pos = here();
    const int start = index_;
    // Combining marks are accepted too, so a letter written as base plus accent stays in one name.
    while (index_ < text_.size() &&
           (peek().isLetterOrNumber() || peek() == QLatin1Char('_') || peek().isMark()))
        advance();
    t.text = text_.mid(start, index_ - start);
    // The lower-case key makes keywords match in any letter case, while text keeps the spelling of
    // the program.
    t.key = t.text.toLower();
    t.kind = keywordKind(t.key);
    return t;
}

Token Lexer::number()
{
    Token t;
    t.pos = here();
    const int start = index_;
    if (peek() == QLatin1Char('$')) {
        advance();
        // Takes every letter and digit, not just hex ones, so "$1G" is one invalid number instead
        // of a number followed by a name. A value too large for qint64 is a fault as well.
        while (index_ < text_.size() && peek().isLetterOrNumber())
            advance();
        t.text = text_.mid(start, index_ - start);
        bool ok = false;
        t.integer = t.text.mid(1).toLongLong(&ok, 16);
        t.kind = TokenKind::IntegerLiteral;
        if (!ok)
            fault(t.pos, QStringLiteral("Invalid number %1").arg(t.text));
        return t;
    }
    bool isFloat = false;
    while (peek().isDigit())
        advance();
    // The point needs a digit after it. In "1..5" the number stops at 1 and the two points are
    // left for the range operator.
    if (peek() == QLatin1Char('.') && peek(1).isDigit()) {
        isFloat = true;
        advance();
        while (peek().isDigit())
            advance();
    }
    // The 'e' belongs to the number only if digits follow, with or without a sign. In "2else" it
    // is left to start the next word.
    if ((peek() == QLatin1Char('e') || peek() == QLatin1Char('E')) &&
        (peek(1).isDigit() ||
         ((peek(1) == QLatin1Char('+') || peek(1) == QLatin1Char('-')) && peek(2).isDigit()))) {
        isFloat = true;
        // The two steps pass the 'e' and then the sign or first digit: "1e-5" leaves "5" for the
        // loop, "1e5" leaves nothing.
        advance();
        advance();
        while (peek().isDigit())
            advance();
    }
    t.text = text_.mid(start, index_ - start);
    bool ok = false;
    if (isFloat) {
        t.kind = TokenKind::FloatLiteral;
        t.number = t.text.toDouble(&ok);
    } else {
        t.kind = TokenKind::IntegerLiteral;
        t.integer = t.text.toLongLong(&ok);
        // Whole digits that do not fit qint64 become a float: 9223372036854775807 stays an
        // integer, one more does not.
        if (!ok) {
            t.kind = TokenKind::FloatLiteral;
            t.number = t.text.toDouble(&ok);
        }
    }
    if (!ok)
        fault(t.pos, QStringLiteral("Invalid number %1").arg(t.text));
    return t;
}

Token Lexer::stringLiteral()
{
    Token t;
    t.kind = TokenKind::StringLiteral;
    t.pos = here();
    // Quoted parts and character codes that touch are joined into one token; the first character
    // that starts neither ends it.
    for (;;) {
        if (peek() == QLatin1Char('\'')) {
            const SourcePos start = here();
            advance();
            for (;;) {
                // A string cannot span lines. The line break is left unread, so the next line is
                // read as ordinary code.
                if (index_ >= text_.size() || peek() == QLatin1Char('\n')) {
                    fault(start, QStringLiteral("Unterminated string"));
                    return t;
                }
                const QChar c = advance();
                if (c == QLatin1Char('\'')) {
                    // A quote followed by another stands for one quote in the text; a lone quote
                    // closes this part.
                    if (peek() != QLatin1Char('\''))
                        break;
                    advance();
                }
                t.text += c;
            }
        } else if (peek() == QLatin1Char('#')) {
            const SourcePos start = here();
            advance();
            const int from = index_;
            bool ok = false;
            uint code = 0;
            if (peek() == QLatin1Char('$')) {
                advance();
                while (peek().isLetterOrNumber())
                    advance();
                code = text_.mid(from + 1, index_ - from - 1).toUInt(&ok, 16);
            } else {
                while (peek().isDigit())
                    advance();
                code = text_.mid(from, index_ - from).toUInt(&ok, 10);
            }
            // Also covers '#' with no digits, where the conversion fails. The bad code adds
            // nothing, and since '#' has been consumed the loop still moves on.
            if (!ok || code > 0x10FFFF) {
                fault(start, QStringLiteral("Invalid character code"));
                continue;
            }
            // Codes above 0xFFFF become two QChar units, which a plain QChar could not hold.
            t.text += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else {
            return t;
        }
    }
}

}  // namespace orvane::script
