#include "core/source/DeltaResolver.h"

#include "core/data/RecordSet.h"
#include "core/db/MysqlSession.h"
#include "core/db/SqlText.h"
#include "core/db/TraceSink.h"
#include "core/source/MysqlRecordReader.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace orvane {

namespace {

DatabaseError rowNotFound()
{
    return DatabaseError(QStringLiteral("Record not found or changed by another user"));
}

QString quoteName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + n + QLatin1Char('`');
}

QString unquoteName(QString name)
{
    if (name.startsWith(QLatin1Char('`')) && name.endsWith(QLatin1Char('`')) && name.size() >= 2)
        name = name.mid(1, name.size() - 2).replace(QLatin1String("``"), QLatin1String("`"));
    return name;
}

// The table named by the FROM clause: its reference as written and its bare name.
struct TableName {
    QString reference;
    QString name;
};

TableName tableOf(const QString& targetSql)
{
    static const QRegularExpression from(
        QStringLiteral(R"(\bfrom\s+((?:`(?:[^`]|``)+`|[\w$]+)(?:\s*\.\s*(?:`(?:[^`]|``)+`|[\w$]+))?))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const auto match = from.match(targetSql);
    if (!match.hasMatch())
        throw DatabaseError(QStringLiteral("The target statement names no table: ") + targetSql);
    const QString reference = match.captured(1);
    const QStringList parts = reference.split(QRegularExpression(QStringLiteral(R"(\s*\.\s*(?=[`\w$]))")));
    return {reference, unquoteName(parts.last())};
}

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return true;
        default:
            return false;
    }
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (isNull(a) || isNull(b))
        return isNull(a) && isNull(b);
    if (a.typeId() == b.typeId())
        return a == b;
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

QVariant at(const std::vector<QVariant>& values, int i)
{
    return std::size_t(i) < values.size() ? values[std::size_t(i)] : QVariant();
}

// How the log's fields map onto the target table.
struct Plan {
    TableName table;
    std::vector<int> writable;     // log field indexes written
    std::vector<QString> columns;  // quoted column name per log field (empty when not written)
    std::vector<int> keys;         // log field indexes locating a row; empty when none can
};

Plan planFor(MysqlSession& session, const ChangeLog& log, const QString& targetSql)
{
    Plan plan;
    plan.table = tableOf(targetSql);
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
    bool anyOrigin = false;
    for (const auto& f : fields)
        anyOrigin = anyOrigin || !f.originTable.isEmpty();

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
        if (f.key) {
            plan.keys.push_back(int(i));
            anyKeyFlag = true;
        }
    }
    if (anyKeyFlag)
        return plan;

    // No key flags in the log: the table's primary key, when the log holds all of it.
    for (const auto& c : tableColumns) {
        if (!c.isPrimaryKey())
            continue;
        const auto found = std::find_if(plan.writable.begin(), plan.writable.end(), [&](int i) {
            return plan.columns[std::size_t(i)] == quoteName(c.originName);
        });
        if (found == plan.writable.end()) {
            plan.keys.clear();
            return plan;
        }
        plan.keys.push_back(*found);
    }
    return plan;
}

class Writer {
public:
    Writer(MysqlSession& session, const Plan& plan) : session_(session), plan_(plan) {}

    // nullopt when applied, else why not.
    std::optional<DatabaseError> apply(const Change& change, const std::vector<int>& where, bool whereAll)
    {
        if (change.kind != ChangeKind::Insert && where.empty())
            return DatabaseError(QStringLiteral("No key identifies the rows of table ") + plan_.table.name);
        try {
            switch (change.kind) {
                case ChangeKind::Insert:
                    session_.execute(insertSql(change), values_);
                    return std::nullopt;
                case ChangeKind::Modify: {
                    const QString sql = updateSql(change, where, whereAll);
                    if (sql.isEmpty())
                        return std::nullopt;
                    return session_.execute(sql, values_) > 0 ? std::nullopt : std::optional(rowNotFound());
                }
                case ChangeKind::Delete:
                    return session_.execute(deleteSql(change, where, whereAll), values_) > 0
                               ? std::nullopt
                               : std::optional(rowNotFound());
            }
        } catch (const DatabaseError& e) {
            return e;
        }
        return std::nullopt;
    }

private:
    QString insertSql(const Change& change)
    {
        values_.clear();
        QStringList names;
        QStringList marks;
        for (int i : plan_.writable) {
            const QVariant v = at(change.current, i);
            if (isNull(v))
                continue;  // the column's default applies
            names << plan_.columns[std::size_t(i)];
            marks << QStringLiteral("?");
            values_ << v;
        }
        return QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(plan_.table.reference, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }

    QString updateSql(const Change& change, const std::vector<int>& where, bool whereAll)
    {
        values_.clear();
        QStringList sets;
        for (int i : plan_.writable) {
            if (!change.changed(i))
                continue;
            sets << plan_.columns[std::size_t(i)] + QStringLiteral("=?");
            values_ << at(change.current, i);
        }
        if (sets.isEmpty())
            return {};
        return QStringLiteral("update %1 set %2 where %3%4")
            .arg(plan_.table.reference, sets.join(QLatin1Char(',')), whereClause(change, where),
                 whereAll ? QStringLiteral(" limit 1") : QString());
    }

    QString deleteSql(const Change& change, const std::vector<int>& where, bool whereAll)
    {
        values_.clear();
        return QStringLiteral("delete from %1 where %2%3")
            .arg(plan_.table.reference, whereClause(change, where),
                 whereAll ? QStringLiteral(" limit 1") : QString());
    }

    QString whereClause(const Change& change, const std::vector<int>& where)
    {
        QStringList terms;
        for (int i : where) {
            terms << plan_.columns[std::size_t(i)] + QStringLiteral("<=>?");
            values_ << at(change.original, i);
        }
        return terms.join(QStringLiteral(" and "));
    }

    MysqlSession& session_;
    const Plan& plan_;
    QVariantList values_;
};

// The row of the target statement's result that holds all of the change's
// original values, not yet taken by an earlier change; -1 when none.
int locate(const RecordSet& rows, const std::vector<int>& targetField, const Plan& plan, const Change& change,
           std::vector<bool>& taken)
{
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (taken[std::size_t(r)])
            continue;
        bool all = true;
        for (int i : plan.writable) {
            const int t = targetField[std::size_t(i)];
            if (t >= 0 && !sameValue(at(change.original, i), rows.valueAt(r, t))) {
                all = false;
                break;
            }
        }
        if (all) {
            taken[std::size_t(r)] = true;
            return r;
        }
    }
    return -1;
}

}  // namespace

int DeltaResolver::apply(const ChangeLog& log, const QString& targetSql, bool strict)
{
    if (log.isEmpty())
        return 0;
    const QString target = sql::convertQuotes(targetSql);
    const Plan plan = planFor(session_, log, target);
    Writer writer(session_, plan);

    std::vector<std::size_t> failed;
    for (std::size_t c = 0; c < log.changes().size(); ++c) {
        const std::optional<DatabaseError> error = writer.apply(log.changes()[c], plan.keys, false);
        if (!error)
            continue;
        // Inside a transaction a statement the server refused is final: a
        // retry cannot mend it, and after a deadlock the server has already
        // rolled the transaction back, so nothing more may be written.
        if (strict && error->code() != 0)
            throw *error;
        failed.push_back(c);
    }
    if (trace_)
        trace_->addLine(TraceSink::line(kMysqlTracePrefix, target));
    if (failed.empty())
        return 0;

    RecordSet rows;
    {
        MysqlResult result = session_.query(target);
        rows = MysqlRecordReader::read(result);
    }
    std::vector<int> targetField(log.fields().size(), -1);
    for (int i : plan.writable) {
        for (int t = 0; t < rows.fieldCount(); ++t) {
            const FieldDef& f = rows.field(t);
            const QString name = f.originColumn.isEmpty() ? f.name : f.originColumn;
            if (quoteName(name).compare(plan.columns[std::size_t(i)], Qt::CaseInsensitive) == 0) {
                targetField[std::size_t(i)] = t;
                break;
            }
        }
    }

    std::vector<bool> taken(std::size_t(rows.rowCount()), false);
    int errors = 0;
    for (std::size_t c : failed) {
        const Change& change = log.changes()[c];
        std::optional<DatabaseError> error;
        if (change.kind != ChangeKind::Insert && locate(rows, targetField, plan, change, taken) < 0)
            error = rowNotFound();
        else
            error = writer.apply(change, plan.writable, true);
        if (!error)
            continue;
        if (strict)
            throw *error;
        ++errors;
    }
    return errors;
}

}  // namespace orvane
