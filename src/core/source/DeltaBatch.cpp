/*
 * Writes runs of neighbouring changes as one multi-row statement instead of one statement per row.
 * write measures a run, first of inserts and then of alike modifications, and sends it when it
 * holds at least two rows. A refused run leaves none of its rows written and is reported as false,
 * except for a deadlock or lock wait timeout, which is raised. This relies on InnoDB undoing
 * failed statements and on an open transaction for the savepoint, so suits checks the table's
 * engine.
 */
#include "core/source/DeltaBatch.h"

#include "core/db/MysqlSession.h"

#include <unordered_set>

namespace orvane {

namespace {

// A statement stays well under the server's packet limit and its parse time
// stays small beside the rows it writes.
constexpr std::size_t kMaxRows = 1000;
// The run loops test this before adding a row, so the row that crosses the limit is still
// included.
constexpr qsizetype kMaxBytes = 1 << 20;

// Errors after which the server has already rolled the transaction back (or
// would only wait again): nothing more may be written, so they are raised.
bool endsTheTransaction(const DatabaseError& e)
{
    constexpr unsigned kLockWaitTimeout = 1205;
    constexpr unsigned kDeadlock = 1213;
    return e.code() == kDeadlock || e.code() == kLockWaitTimeout;
}

qsizetype literalSize(const QVariant& v)
{
    // An estimate, not an exact length: each character or byte may double when escaped, plus room
    // for quotes and a separator. "abc" counts as 9, three raw bytes as 16, and other types as a
    // flat 24.
    switch (v.typeId()) {
        case QMetaType::QString:
            return 2 * v.toString().size() + 3;
        case QMetaType::QByteArray:
            return 2 * v.toByteArray().size() + 10;
        default:
            return 24;
    }
}

QString rowAlias(int i)
{
    return QStringLiteral("`v%1`").arg(i);
}

}  // namespace

bool DeltaBatch::suits(MysqlSession& session, const DeltaPlan& plan)
{
    // An empty schema is bound as null, so coalesce falls back to the session's current database.
    // A table that is not found, or one without an engine such as a view, does not suit.
    MysqlResult engine = session.query(
        QStringLiteral("select engine from information_schema.tables "
                       "where table_schema=coalesce(?,database()) and table_name=?"),
        {plan.table.schema.isEmpty() ? QVariant() : QVariant(plan.table.schema), plan.table.name});
    return engine.next() && !engine.isNull(0) && qstricmp(engine.data(0), "InnoDB") == 0;
}

DeltaBatch::Run DeltaBatch::write(const std::vector<Change>& changes, std::size_t from)
{
    std::size_t end = insertRunEnd(changes, from);
    // The result holds the end of the run and whether it was written. An end equal to from means
    // no run of two or more starts here; a later end with false means the run was tried and none
    // of it remains.
    if (end - from >= 2)
        return {end, insert(changes, from, end)};
    end = modifyRunEnd(changes, from);
    if (end - from >= 2)
        return {end, modify(changes, from, end)};
    return {from, false};
}

std::size_t DeltaBatch::insertRunEnd(const std::vector<Change>& changes, std::size_t from) const
{
    std::size_t end = from;
    qsizetype bytes = 0;
    // 2500 small inserts in a row, taken from each returned end, make runs of 1000, 1000 and 500.
    for (; end < changes.size() && end - from < kMaxRows && bytes < kMaxBytes; ++end) {
        if (changes[end].kind != ChangeKind::Insert)
            break;
        for (int i : plan_.writable)
            bytes += literalSize(valueAt(changes[end].current, i));
    }
    return end;
}

std::size_t DeltaBatch::modifyRunEnd(const std::vector<Change>& changes, std::size_t from) const
{
    // With a primary key each source row meets at most one table row, which lets modify compare
    // the row count with the length of the run.
    if (!plan_.keysArePrimaryKey)
        return from;
    auto changedColumns = [&](const Change& c) {
        std::vector<int> changed;
        for (int i : plan_.writable) {
            if (c.changed(i))
                changed.push_back(i);
        }
        return changed;
    };
    auto keyChanged = [&](const Change& c) {
        for (int k : plan_.keys) {
            if (c.changed(k))
                return true;
        }
        return false;
    };
    if (from >= changes.size() || changes[from].kind != ChangeKind::Modify)
        return from;
    const std::vector<int> columns = changedColumns(changes[from]);
    // A modification that changes no writable column would leave the set list empty.
    if (columns.empty())
        return from;

    // Each row once: two changes of one row depend on their order.
    std::unordered_set<QByteArray> keys;
    std::size_t end = from;
    qsizetype bytes = 0;
    for (; end < changes.size() && end - from < kMaxRows && bytes < kMaxBytes; ++end) {
        const Change& c = changes[end];
        // One set list serves all rows, so each must change exactly the same columns. A changed
        // key ends the run too, because one row's new key may be another's old key and the order
        // would then matter.
        if (c.kind != ChangeKind::Modify || keyChanged(c) || changedColumns(c) != columns)
            break;
        QByteArray key;
        // The comma after each part keeps composite keys apart: 1 and 23 give "1,23,", while 12
        // and 3 give "12,3,".
        for (int k : plan_.keys)
            key += session_.literal(valueAt(c.original, k)) + ',';
        if (!keys.insert(key).second)
            break;
        for (int i : columns)
            bytes += literalSize(valueAt(c.current, i));
    }
    return end;
}

bool DeltaBatch::insert(const std::vector<Change>& changes, std::size_t from, std::size_t end)
{
    // Columns null in every row are left out; a null among values is DEFAULT,
    // as leaving the column out of a one-row insert gives the column's default.
    std::vector<int> columns;
    // One row with a value is enough to keep the column for the whole run.
    for (int i : plan_.writable) {
        for (std::size_t c = from; c < end; ++c) {
            if (!isNullValue(valueAt(changes[c].current, i))) {
                columns.push_back(i);
                break;
            }
        }
    }
    QStringList names;
    for (int i : columns)
        names << plan_.columns[std::size_t(i)];
    QString sql = QStringLiteral("insert into %1 (%2) values ")
                      .arg(plan_.table.reference, names.join(QLatin1Char(',')));
    QVariantList values;
    values.reserve(qsizetype((end - from) * columns.size()));
    for (std::size_t c = from; c < end; ++c) {
        sql += c == from ? QLatin1String("(") : QLatin1String(",(");
        for (std::size_t n = 0; n < columns.size(); ++n) {
            const QVariant v = valueAt(changes[c].current, columns[n]);
            if (n > 0)
                sql += QLatin1Char(',');
            // DEFAULT takes no placeholder, so nothing is bound for it. Rows (1, null) and (2,
            // 'x') give "(?,DEFAULT),(?,?)" with three bound values.
            if (isNullValue(v)) {
                sql += QLatin1String("DEFAULT");
            } else {
                sql += QLatin1Char('?');
                values << v;
            }
        }
        sql += QLatin1Char(')');
    }
    return run(sql, values);
}

bool DeltaBatch::modify(const std::vector<Change>& changes, std::size_t from, std::size_t end)
{
    // modifyRunEnd has made sure that every row changes the same columns, so the first row speaks
    // for all.
    std::vector<int> columns;
    for (int i : plan_.writable) {
        if (changes[from].changed(i))
            columns.push_back(i);
    }
    // The rows as a derived table: the original key, then the new values.
    QString rows;
    QVariantList values;
    for (std::size_t c = from; c < end; ++c) {
        rows += c == from ? QLatin1String("select ") : QLatin1String(" union all select ");
        int alias = 0;
        auto add = [&](const QVariant& v) {
            rows += alias == 0 ? QLatin1String("?") : QLatin1String(",?");
            // A union takes its column names from the first select, so later rows need no aliases.
            // With one key and one changed column, two rows give "select ? as `v0`,? as `v1` union
            // all select ?,?".
            if (c == from)
                rows += QLatin1String(" as ") + rowAlias(alias);
            ++alias;
            values << v;
        };
        for (int k : plan_.keys)
            add(valueAt(changes[c].original, k));
        for (int i : columns)
            add(valueAt(changes[c].current, i));
    }
    QStringList on;
    // The aliases are numbered again from 0 and must follow the order used above, keys before
    // changed columns, or values would land in the wrong columns. In the example this gives "on
    // t.id=r.`v0` set t.name=r.`v1`".
    int alias = 0;
    for (int k : plan_.keys)
        on << QStringLiteral("t.%1=r.%2").arg(plan_.columns[std::size_t(k)], rowAlias(alias++));
    QStringList sets;
    for (int i : columns)
        sets << QStringLiteral("t.%1=r.%2").arg(plan_.columns[std::size_t(i)], rowAlias(alias++));
    const QString sql =
        QStringLiteral("update %1 as t join (%2) as r on %3 set %4")
            .arg(plan_.table.reference, rows, on.join(QStringLiteral(" and ")), sets.join(QLatin1Char(',')));

    // A row not found leaves the others written: the savepoint takes them back.
    session_.execute(QStringLiteral("savepoint orvane_delta_batch"));
    qint64 matched = 0;
    // A failed statement has already been undone by the server, so there is nothing to take back
    // to the savepoint.
    if (!run(sql, values, &matched))
        return false;
    // The join skips a row whose original key no longer exists without raising an error, so only
    // the count shows it. With 5 changes and a count of 4, the four written rows are undone and
    // the run is reported as not written.
    if (matched == qint64(end - from))
        return true;
    session_.execute(QStringLiteral("rollback to savepoint orvane_delta_batch"));
    return false;
}

bool DeltaBatch::run(const QString& sql, const QVariantList& values, qint64* matched)
{
    try {
        const qint64 rows = session_.execute(sql, values);
        if (matched)
            *matched = rows;
        return true;
    } catch (const DatabaseError& e) {
        // After these errors, going on row by row would write outside the transaction the caller
        // believes is open, or only wait again.
        if (endsTheTransaction(e))
            throw;
        return false;  // InnoDB has undone the statement
    }
}

}  // namespace orvane
