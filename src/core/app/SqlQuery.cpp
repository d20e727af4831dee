#include "core/app/SqlQuery.h"

#include "core/data/RecordSetFile.h"
#include "core/db/SqlScanner.h"
#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace orvane {

const QString SqlQuery::kNotAllowed = QStringLiteral("Command Not Allow In DW Mode");
const QString SqlQuery::kFileFilter =
    QStringLiteral("Record packet (*.cds);;XML data packet (*.xml);;All files (*)");

namespace {

const QString kLimit = QStringLiteral(" limit 100");

// A LIMIT keyword in code outside brackets: the statement's own limit (one
// inside a subquery limits only the subquery).
bool hasOwnLimit(const QString& sql)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_$]*|[()]"));
    int depth = 0;
    for (const SqlPiece& piece : scanSql(sql)) {
        if (piece.kind != SqlPiece::Kind::Code)
            continue;
        auto tokens = word.globalMatch(sql.mid(piece.start, piece.end - piece.start));
        while (tokens.hasNext()) {
            const QString token = tokens.next().captured();
            if (token == QLatin1String("("))
                ++depth;
            else if (token == QLatin1String(")"))
                depth = std::max(0, depth - 1);
            else if (depth == 0 && token.compare(QLatin1String("limit"), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

}  // namespace

SqlQuery::SqlQuery(DataSource& source, UiServices& ui, Statements allowed)
    : source_(source), ui_(ui), allowed_(allowed)
{}

QStringList SqlQuery::tables()
{
    return source_.sqlList(QStringLiteral("SHOW TABLES "));
}

QString SqlQuery::tableStatement(const QString& table)
{
    return QStringLiteral("select * from ") + table;
}

bool SqlQuery::isSelect(const QString& statement)
{
    return statement.trimmed().toUpper().startsWith(QLatin1String("SELECT"));
}

QString SqlQuery::withAutoLimit(const QString& statement, bool autoLimit)
{
    if (!autoLimit || !isSelect(statement) || hasOwnLimit(statement))
        return statement;
    // "select ... ;" would end before the limit: it goes in front of the end.
    qsizetype end = statement.size();
    while (end > 0 && (statement[end - 1].isSpace() || statement[end - 1] == u';'))
        --end;
    if (end == statement.size())
        return statement + kLimit;
    return statement.left(end) + kLimit + statement.mid(end);
}

bool SqlQuery::run(QString& statement, bool autoLimit)
{
    statement = withAutoLimit(statement, autoLimit);
    if (allowed_ == Statements::SelectOnly && !isSelect(statement)) {
        ui_.message(kNotAllowed);
        return false;
    }
    result_ = source_.getDataSet(statement);
    return true;
}

bool SqlQuery::save()
{
    QString path = ui_.chooseFile(QStringLiteral("SAVE"), kFileFilter, true);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1String(".cds");
    RecordSetFile::save(result_, path);
    return true;
}

bool SqlQuery::open()
{
    const QString path = ui_.chooseFile(QStringLiteral("OPEN"), kFileFilter, false);
    if (path.isEmpty())
        return false;
    result_ = RecordSetFile::load(path);
    return true;
}

}  // namespace orvane
