/*
 * Recognises a single form of select statement and extracts the string literal at its end. One
 * pattern must match the start of the text, readLiteral then decodes the quoted value from where
 * that match stopped, and a second pattern must match what is left. The position handed from step
 * to step ensures that no character between the three parts goes unchecked.
 */
#include "LookupStatement.h"

#include <QRegularExpression>

namespace orvane::portal {

namespace {

// Counted in UTF-16 units over the whole statement, and tested before a pattern runs.
constexpr qsizetype kMaxStatement = 512;

// Reads a quoted MySQL string at `pos`; on success moves `pos` past it.
std::optional<QString> readLiteral(const QString& text, qsizetype& pos)
{
    if (pos >= text.size())
        return std::nullopt;
    const QChar quote = text[pos];
    if (quote != QLatin1Char('\'') && quote != QLatin1Char('"'))
        return std::nullopt;
    QString value;
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\')) {
            // Steps on to the escaped character; a backslash as the last character leaves the
            // literal unfinished.
            if (++i >= text.size())
                return std::nullopt;
            switch (text[i].unicode()) {
                case '0':
                    value += QChar(0);
                    break;
                case 'n':
                    value += QLatin1Char('\n');
                    break;
                case 'r':
                    value += QLatin1Char('\r');
                    break;
                case 't':
                    value += QLatin1Char('\t');
                    break;
                case 'b':
                    value += QLatin1Char('\b');
                    break;
                case 'Z':
                    value += QChar(0x1a);
                    break;
                // Any other escaped character stands for itself, so \' adds a quote without ending
                // the literal.
                default:
                    value += text[i];
            }
        } else if (c == quote) {
            // Two quotes in a row are one quote of the value: 'a''b' reads as a'b. A single one
            // ends the literal, and pos moves just behind it.
            if (i + 1 < text.size() && text[i + 1] == quote) {
                value += quote;
                ++i;
            } else {
                pos = i + 1;
                return value;
            }
        } else {
            value += c;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> hospitalCodeOfLookup(const QString& statement)
{
    if (statement.size() > kMaxStatement)
        return std::nullopt;
    // Per thread: the request threads never share a pattern object.
    thread_local const QRegularExpression head(
        QStringLiteral("^\\s*select\\s+host\\s*,\\s*port\\s*,\\s*net_user\\s*,\\s*net_password\\s+"
                       "from\\s+hospital_host\\s+(?:as\\s+)?h\\s+where\\s+h\\s*\\.\\s*hospcode\\s*=\\s*"),
        QRegularExpression::CaseInsensitiveOption);
    thread_local const QRegularExpression tail(QStringLiteral("^\\s*;?\\s*$"));
    const QRegularExpressionMatch match = head.match(statement);
    if (!match.hasMatch())
        return std::nullopt;
    // The head pattern also takes the blanks after "=", so the opening quote has to stand exactly
    // here.
    qsizetype pos = match.capturedEnd();
    std::optional<QString> code = readLiteral(statement, pos);
    if (!code || !tail.match(QStringView(statement).mid(pos)).hasMatch())
        return std::nullopt;
    return code;
}

}  // namespace orvane::portal
