#include "core/db/SqlScript.h"

namespace orvane {

QStringList splitSqlScript(const QString& script)
{
    QStringList statements;
    QString current;
    bool meaningful = false;  // the piece holds more than blanks and comments
    const qsizetype n = script.size();
    auto finish = [&] {
        if (meaningful)
            statements << current.trimmed();
        current.clear();
        meaningful = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script[i];
        const QChar next = i + 1 < n ? script[i + 1] : QChar();
        if (c == u'-' && next == u'-') {  // comment to end of line
            while (i < n && script[i] != u'\n')
                ++i;
            current += u'\n';
            continue;
        }
        if (c == u'#') {
            while (i < n && script[i] != u'\n')
                ++i;
            current += u'\n';
            continue;
        }
        if (c == u'/' && next == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            current += u' ';
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            const qsizetype start = i;
            for (++i; i < n; ++i) {
                if (script[i] == u'\\' && c != u'`') {
                    ++i;
                    continue;
                }
                if (script[i] == c) {
                    if (i + 1 < n && script[i + 1] == c) {  // doubled quote
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            current += script.mid(start, i - start + 1);
            meaningful = true;
            continue;
        }
        if (c == u';') {
            finish();
            continue;
        }
        current += c;
        if (!c.isSpace())
            meaningful = true;
    }
    finish();
    return statements;
}

}  // namespace orvane
