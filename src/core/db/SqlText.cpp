/*
 * Stateless helpers for SQL text that do without a full parse. They rewrite quotes, build LIKE
 * patterns through one shared escaping step, tell commands from queries by how the text begins,
 * and find placeholders in a single forward pass that jumps over quoted runs and comments.
 */
#include "core/db/SqlText.h"

#include <array>

namespace orvane::sql {

QString convertQuotes(QStringView text)
{
    QString out = text.toString();
    out.replace(QLatin1Char('"'), QLatin1Char('\''));
    // Must come second: the other way round, the double quotes made from ^^ would turn single too.
    // "x^^y" becomes 'x"y'.
    out.replace(QLatin1String("^^"), QLatin1String("\""));
    return out;
}

namespace {

QString likeEscaped(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        // The escape character needs escaping as well, or a typed backslash would act on what
        // follows it; 50%_a becomes 50\%\_a.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

}  // namespace

QString likeContaining(QStringView text)
{
    return QLatin1Char('%') + likeEscaped(text) + QLatin1Char('%');
}

QString likeStartingWith(QStringView text)
{
    return likeEscaped(text) + QLatin1Char('%');
}

bool isCommand(QStringView text)
{
    static constexpr std::array<QLatin1StringView, 6> kCommands = {
        QLatin1StringView("UPDATE"), QLatin1StringView("DROP"),   QLatin1StringView("CREATE"),
        QLatin1StringView("ALTER"),  QLatin1StringView("DELETE"), QLatin1StringView("INSERT")};
    const QStringView trimmed = text.trimmed();
    for (const auto keyword : kCommands) {
        if (trimmed.startsWith(keyword, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

std::vector<qsizetype> placeholderPositions(QStringView text)
{
    std::vector<qsizetype> positions;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Skips a quoted run starting at i (the opening quote); backslash escapes
    // apply inside string literals, doubled quotes end and reopen the run.
    auto skipQuoted = [&](QChar quote, bool backslash) {
        ++i;
        while (i < n) {
            const QChar c = text[i];
            if (backslash && c == QLatin1Char('\\')) {
                // Steps over the escaped character too, so \' does not close the run. After a
                // trailing backslash i may be n + 1, which still ends both loops.
                i += 2;
                continue;
            }
            ++i;
            if (c == quote)
                return;
        }
    };
    while (i < n) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            skipQuoted(c, true);
        } else if (c == QLatin1Char('`')) {
            skipQuoted(c, false);
        } else if (c == QLatin1Char('#') || (c == QLatin1Char('-') && next == QLatin1Char('-') &&
                                             (i + 2 >= n || text[i + 2].isSpace()))) {
            while (i < n && text[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*') &&
                   !(i + 2 < n && text[i + 2] == QLatin1Char('!'))) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            if (c == QLatin1Char('?'))
                positions.push_back(i);
            ++i;
        }
    }
    return positions;
}

}  // namespace orvane::sql
