/*
 * Decides, before a row is written, which log fields go to which columns of the target table and
 * which of them locate a row. The table is taken from the FROM clause of the target statement, a
 * select without rows supplies its columns, and the log's fields are then matched to those. The
 * plan speaks in log field indexes, so the code that writes can go straight from a change's values
 * to a column name. A log without a usable key leaves the key list empty, which callers have to
 * expect.
 */
#include "core/source/DeltaPlan.h"

#include "core/db/MysqlSession.h"

#include <QRegularExpression>

#include <algorithm>

namespace orvane {

namespace {

// Undoes quoteName: `a``b` in backquotes becomes a`b. A lone backquote both starts and ends with
// the quote, so the size test keeps it as it is.
QString unquoteName(QString name)
{
    if (name.startsWith(QLatin1Char('`')) && name.endsWith(QLatin1Char('`')) && name.size() >= 2)
        name = name.mid(1, name.size() - 2).replace(QLatin1String("``"), QLatin1String("`"));
    return name;
}

TableName tableOf(const QString& targetSql)
{
    // Each part is a backquoted name, in which a doubled backquote stands for one, or a plain
    // word. For "select * from `my db`.t where x=1" the capture is "`my db`.t".
    static const QRegularExpression from(
        QStringLiteral(R"(\bfrom\s+((?:`(?:[^`]|``)+`|[\w$]+)(?:\s*\.\s*(?:`(?:[^`]|``)+`|[\w$]+))?))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const auto match = from.match(targetSql);
    if (!match.hasMatch())
        throw DatabaseError(QStringLiteral("The target statement names no table: ") + targetSql);
    const QString reference = match.captured(1);
    const QStringList parts = reference.split(QRegularExpression(QStringLiteral(R"(\s*\.\s*(?=[`\w$]))")));
    // The reference keeps its quotes because it is pasted back into statements; the name loses
    // them because it is compared with the origin table the server reports.
    return {reference, parts.size() > 1 ? unquoteName(parts.first()) : QString(), unquoteName(parts.last())};
}

}  // namespace

QString quoteName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + n + QLatin1Char('`');
}

DeltaPlan DeltaPlan::make(MysqlSession& session, const ChangeLog& log, const QString& targetSql)
{
    DeltaPlan plan;
    plan.table = tableOf(targetSql);
    // With limit 0 the server sends the column descriptions and no rows, so the size of the table
    // does not matter.
    MysqlResult shape =
        session.query(QStringLiteral("select * from ") + plan.table.reference + QStringLiteral(" limit 0"));
    const auto& tableColumns = shape.columns();
    auto tableColumn = [&](const QString& name) -> const MysqlColumn* {
        for (const auto& c : tableColumns) {
            if (c.originName.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        }
        return nullptr;
    };

    const auto& fields = log.fields();
    // A single field with an origin table turns the origin test on for the whole log; fields
    // without an origin, such as computed ones, are then left out.
    bool anyOrigin = false;
    for (const auto& f : fields)
        anyOrigin = anyOrigin || !f.originTable.isEmpty();

    // One slot per log field, so that an index from writable or keys also addresses columns;
    // skipped fields keep an empty name.
    plan.columns.resize(fields.size());
    bool anyKeyFlag = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        if (anyOrigin && f.originTable.compare(plan.table.name, Qt::CaseInsensitive) != 0)
            continue;
        const MysqlColumn* c = tableColumn(f.originColumn.isEmpty() ? f.name : f.originColumn);
        if (!c || std::find(plan.columns.begin(), plan.columns.end(), quoteName(c->originName)) !=
                      plan.columns.end())
            continue;  // not a column of the table, or one already written through an earlier field
        plan.writable.push_back(int(i));
        plan.columns[i] = quoteName(c->originName);
        // Reached only for fields that are written, so a key flag on another table's field neither
        // locates rows nor prevents the fall back to the primary key.
        if (f.key) {
            plan.keys.push_back(int(i));
            anyKeyFlag = true;
        }
    }

    // The table's primary key as log field indexes; empty when the log lacks part of it.
    std::vector<int> primaryKey;
    for (const auto& c : tableColumns) {
        if (!c.isPrimaryKey())
            continue;
        const auto found = std::find_if(plan.writable.begin(), plan.writable.end(), [&](int i) {
            return plan.columns[std::size_t(i)] == quoteName(c.originName);
        });
        // Part of a key could match several rows, so one missing column empties the list. With a
        // primary key (a, b) and a log holding only a, nothing is left.
        if (found == plan.writable.end()) {
            primaryKey.clear();
            break;
        }
        primaryKey.push_back(*found);
    }
    // No key flags in the log: the table's primary key, when the log holds all of it.
    if (!anyKeyFlag)
        plan.keys = primaryKey;
    // Key fields stand in log order but the primary key in table order, so {0, 2} and {2, 0} must
    // compare equal. Copies are sorted; the plan's own order stays.
    auto sorted = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    plan.keysArePrimaryKey = !primaryKey.empty() && sorted(plan.keys) == sorted(primaryKey);
    return plan;
}

}  // namespace orvane
