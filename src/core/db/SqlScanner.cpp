/*
 * Splits SQL text into code, literals, quoted names and comments, in order and without gaps.
 * scanSql() looks for the start of a special piece, finds its end and carries on from there. A
 * piece left unclosed runs to the end of the text.
 */
#include "core/db/SqlScanner.h"

namespace orvane {

namespace {

bool startsLineComment(const QString& s, qsizetype i)
{
    if (s[i] == u'#')
        return true;
    if (s[i] != u'-' || i + 1 >= s.size() || s[i + 1] != u'-')
        return false;
    // As in MySQL, two dashes need a space, a control character or the end of the text after them:
    // 5--3 is code.
    return i + 2 >= s.size() || s[i + 2].isSpace() || s[i + 2].category() == QChar::Other_Control;
}

// The end (exclusive) of the quoted piece opening at `open`.
qsizetype quotedEnd(const QString& s, qsizetype open)
{
    const QChar quote = s[open];
    for (qsizetype i = open + 1; i < s.size(); ++i) {
        // A backslash hides the next character except inside backticks, and a doubled quote stays
        // inside the piece. For 'it''s' the pair at 3 and 4 is passed over and the result is 7.
        if (s[i] == u'\\' && quote != u'`') {
            ++i;
        } else if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote)
                ++i;
            else
                return i + 1;
        }
    }
    return s.size();
}

}  // namespace

std::vector<SqlPiece> scanSql(const QString& sql)
{
    std::vector<SqlPiece> pieces;
    qsizetype code = 0;  // where the current code piece began
    const auto add = [&](SqlPiece::Kind kind, qsizetype start, qsizetype end, QChar quote = {}) {
        // Code before the new piece is added first: a='x' gives code 0 to 2, then a literal 2 to
        // 5.
        if (start > code)
            pieces.push_back({SqlPiece::Kind::Code, code, start, {}});
        pieces.push_back({kind, start, end, quote});
        code = end;
    };
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (startsLineComment(sql, i)) {
            const qsizetype eol = sql.indexOf(u'\n', i);
            // The line break is left out and begins the next code.
            add(SqlPiece::Kind::Comment, i, eol < 0 ? sql.size() : eol);
        } else if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            add(SqlPiece::Kind::Comment, i, close < 0 ? sql.size() : close + 2);
        } else if (c == u'\'' || c == u'"') {
            add(SqlPiece::Kind::Literal, i, quotedEnd(sql, i), c);
        } else if (c == u'`') {
            add(SqlPiece::Kind::QuotedName, i, quotedEnd(sql, i), c);
        } else {
            ++i;
            continue;
        }
        i = code;
    }
    if (code < sql.size())
        pieces.push_back({SqlPiece::Kind::Code, code, sql.size(), {}});
    return pieces;
}

}  // namespace orvane
