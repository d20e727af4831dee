/*
 * Reads just enough of a statement to tell what kind it is, without parsing it. The helper
 * codeStart() finds where the code begins, firstKeyword() takes the word there, and the other two
 * functions decide by that word before they look further into the text.
 */
#include "StatementHead.h"

#include <QRegularExpression>

namespace orvane::dw {

namespace {

// Offset of the first character of code.
qsizetype codeStart(QStringView sql)
{
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (sql.mid(i).startsWith(u"/*!") || sql.mid(i).startsWith(u"/*M!", Qt::CaseInsensitive)) {
            // Executable comment: its text (after an optional version) is code.
            i += sql[i + 2] == u'!' ? 3 : 4;
            while (i < n && sql[i].isDigit())
                ++i;
        } else if (sql.mid(i).startsWith(u"/*")) {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'#' || (sql.mid(i).startsWith(u"--") && (i + 2 >= n || sql[i + 2].isSpace()))) {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? n : end + 1;
        } else {
            break;
        }
    }
    return i;
}

QStringView code(QStringView sql)
{
    return sql.mid(codeStart(sql));
}

}  // namespace

// Stops at the first character that is neither a letter nor an underscore: "select(1)" gives
// "SELECT", while "(SELECT 1)" gives "" and so is no plain read.
QString firstKeyword(QStringView sql)
{
    const QStringView text = code(sql);
    qsizetype end = 0;
    while (end < text.size() && (text[end].isLetter() || text[end] == u'_'))
        ++end;
    return text.left(end).toString().toUpper();
}

bool isPlainRead(QStringView sql)
{
    static const QStringList reads = {QStringLiteral("SELECT"), QStringLiteral("SHOW"),
                                      QStringLiteral("DESCRIBE"), QStringLiteral("DESC"),
                                      QStringLiteral("EXPLAIN")};
    static const QRegularExpression into(QStringLiteral("\\binto\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    // INTO is looked for in the whole text, strings and comments included. A read that merely
    // mentions the word is thus classed as no plain read, which errs on the side of auditing.
    return reads.contains(firstKeyword(sql)) && !into.match(sql.toString()).hasMatch();
}

std::optional<QString> usedDatabase(QStringView sql)
{
    if (firstKeyword(sql) != QLatin1String("USE"))
        return std::nullopt;
    QString rest = code(sql).mid(3).toString().trimmed();
    while (rest.endsWith(u';') || rest.endsWith(u'/') ||
           rest.endsWith(u'*'))  // "; " or an executable comment's end
        rest = rest.chopped(1).trimmed();
    if (rest.startsWith(u'`')) {
        QString name;
        for (qsizetype i = 1; i < rest.size(); ++i) {
            if (rest[i] == u'`') {
                // A doubled back-quote stands for one inside the name: `a``b` gives a`b. A single
                // one ends the name.
                if (i + 1 < rest.size() && rest[i + 1] == u'`') {
                    name += u'`';
                    ++i;
                    continue;
                }
                return name;
            }
            name += rest[i];
        }
        return name;
    }
    qsizetype end = 0;
    while (end < rest.size() && !rest[end].isSpace())
        ++end;
    return rest.left(end);
}

}  // namespace orvane::dw
