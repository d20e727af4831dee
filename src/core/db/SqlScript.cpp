/*
 * Cuts a script into trimmed statements by walking the pieces of scanSql, so only a semicolon in a
 * Code piece can end one. Text gathers in one buffer until finish() stores or drops it and resets
 * for the next statement.
 */
#include "core/db/SqlScript.h"

#include "core/db/SqlScanner.h"

namespace orvane {

QStringList splitSqlScript(const QString& script)
{
    QStringList statements;
    QString current;
    bool meaningful = false;  // the piece holds more than blanks and comments
    auto finish = [&] {
        if (meaningful)
            statements << current.trimmed();
        current.clear();
        meaningful = false;
    };
    for (const SqlPiece& piece : scanSql(script)) {
        const QStringView text = QStringView(script).mid(piece.start, piece.end - piece.start);
        switch (piece.kind) {
            case SqlPiece::Kind::Comment:
                current += u' ';
                break;
            case SqlPiece::Kind::Literal:
            case SqlPiece::Kind::QuotedName:
                current += text;
                meaningful = true;
                break;
            case SqlPiece::Kind::Code:
                for (const QChar c : text) {
                    if (c == u';') {
                        finish();
                        continue;
                    }
                    current += c;
                    if (!c.isSpace())
                        meaningful = true;
                }
                break;
        }
    }
    // The last statement may lack its semicolon.
    finish();
    return statements;
}

}  // namespace orvane
