/*
 * Applies a change log in up to two passes. The first writes runs of changes through DeltaBatch
 * where that is allowed and the rest one row at a time, located by the plan's keys; positions of
 * changes that did not go through are collected. The second pass reads the target statement's rows
 * once, pairs each collected update or delete with a row by its original values, and writes it
 * with those values in the WHERE clause. Writer builds and runs the single-row statements for both
 * passes and hands errors back as values, so that apply alone decides whether to retry, count or
 * throw.
 */
#include "core/source/DeltaResolver.h"

#include "core/data/RecordSet.h"
#include "core/db/MysqlSession.h"
#include "core/db/SqlText.h"
#include "core/db/TraceSink.h"
#include "core/source/DeltaBatch.h"
#include "core/source/MysqlRecordReader.h"

#include <algorithm>
#include <optional>

namespace orvane {

namespace {

DatabaseError rowNotFound()
{
    return DatabaseError(QStringLiteral("Record not found or changed by another user"));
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

// The log and the server may deliver one value in different types, so an int 5 equals a double
// 5.0, and types that are not both numeric are compared as text. Null equals only null, not an
// empty string or zero.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) && isNullValue(b);
    if (a.typeId() == b.typeId())
        return a == b;
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

// Writes one change as one statement. The builders fill values_ while they compose the text, so
// its order must stay the order of the question marks; each builder clears it first.
class Writer {
public:
    Writer(MysqlSession& session, const DeltaPlan& plan) : session_(session), plan_(plan) {}

    // nullopt when applied, else why not.
    std::optional<DatabaseError> apply(const Change& change, const std::vector<int>& where, bool whereAll)
    {
        // Without a locating field the WHERE clause would be empty. The change is refused before
        // any SQL is built, so a plan without keys sends its updates and deletes on to the second
        // pass.
        if (change.kind != ChangeKind::Insert && where.empty())
            return DatabaseError(QStringLiteral("No key identifies the rows of table ") + plan_.table.name);
        try {
            switch (change.kind) {
                case ChangeKind::Insert:
                    session_.execute(insertSql(change), values_);
                    return std::nullopt;
                case ChangeKind::Modify: {
                    const QString sql = updateSql(change, where, whereAll);
                    // No written field changed, for instance when only a field of another table
                    // was edited; that counts as applied.
                    if (sql.isEmpty())
                        return std::nullopt;
                    // A statement the server accepts can still miss its row, so a count of zero is
                    // turned into an error here.
                    return session_.execute(sql, values_) > 0 ? std::nullopt : std::optional(rowNotFound());
                }
                case ChangeKind::Delete:
                    return session_.execute(deleteSql(change, where, whereAll), values_) > 0
                               ? std::nullopt
                               : std::optional(rowNotFound());
            }
        } catch (const DatabaseError& e) {
            // Returned instead of thrown, because a refusal in the first pass may only mean that
            // the change is to be tried again.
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
            const QVariant v = valueAt(change.current, i);
            if (isNullValue(v))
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
            // Only changed fields are set, so columns the user did not touch are not overwritten
            // with the values the log holds for them.
            if (!change.changed(i))
                continue;
            sets << plan_.columns[std::size_t(i)] + QStringLiteral("=?");
            values_ << valueAt(change.current, i);
        }
        if (sets.isEmpty())
            return {};
        // The SET values are already in values_ when whereClause appends its own, matching the
        // order of the marks. One arg call with several strings replaces all places in one pass,
        // so a % sign in a column name is not taken for a place.
        return QStringLiteral("update %1 set %2 where %3%4")
            .arg(plan_.table.reference, sets.join(QLatin1Char(',')), whereClause(change, where),
                 whereAll ? QStringLiteral(" limit 1") : QString());
    }

    // With whereAll the limit keeps one change to one row: of two rows alike in all compared
    // columns, a delete removes one and leaves the other.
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
            // The null-safe <=> is needed because = never matches a null, so a row with a null
            // original value could not be found.
            terms << plan_.columns[std::size_t(i)] + QStringLiteral("<=>?");
            values_ << valueAt(change.original, i);
        }
        return terms.join(QStringLiteral(" and "));
    }

    MysqlSession& session_;
    const DeltaPlan& plan_;
    QVariantList values_;
};

// The row of the target statement's result that holds all of the change's
// original values, not yet taken by an earlier change; -1 when none.
int locate(const RecordSet& rows, const std::vector<int>& targetField, const DeltaPlan& plan,
           const Change& change, std::vector<bool>& taken)
{
    // Rows taken by earlier changes are passed over, so two deletes of identical rows need two
    // such rows; a third delete would find none and get -1.
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (taken[std::size_t(r)])
            continue;
        bool all = true;
        for (int i : plan.writable) {
            const int t = targetField[std::size_t(i)];
            // Fields the target statement does not return have index -1 and cannot rule a row out
            // here; the WHERE clause still compares them.
            if (t >= 0 && !sameValue(valueAt(change.original, i), rows.valueAt(r, t))) {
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
    const DeltaPlan plan = DeltaPlan::make(session_, log, target);
    Writer writer(session_, plan);
    std::optional<DeltaBatch> batch;
    // Batches rely on an open transaction, which strict stands for, and a single change has
    // nothing to be combined with.
    if (strict && log.size() >= 2 && DeltaBatch::suits(session_, plan))
        batch.emplace(session_, plan);

    const std::vector<Change>& changes = log.changes();
    std::vector<std::size_t> failed;
    for (std::size_t c = 0; c < changes.size();) {
        // Without a batch the run ends where it starts and counts as not applied, which leads to
        // the row-by-row loop below.
        const DeltaBatch::Run run = batch ? batch->write(changes, c) : DeltaBatch::Run{c, false};
        if (run.applied) {
            c = run.end;
            continue;
        }
        // The maximum guarantees progress. A refused run from 2 to 5 has rows 2, 3 and 4 written
        // singly and the outer loop goes on at 5; an empty run at 2 still writes row 2.
        for (const std::size_t end = std::max(run.end, c + 1); c < end; ++c) {
            const std::optional<DatabaseError> error = writer.apply(changes[c], plan.keys, false);
            if (!error)
                continue;
            // Inside a transaction a statement the server refused is final: a
            // retry cannot mend it, and after a deadlock the server has already
            // rolled the transaction back, so nothing more may be written.
            if (strict && error->code() != 0)
                throw *error;
            // Kept in log order, so the second pass retries changes in the order they were made.
            failed.push_back(c);
        }
    }
    if (trace_)
        trace_->addLine(TraceSink::line(kMysqlTracePrefix, target));
    if (failed.empty())
        return 0;

    RecordSet rows;
    {
        // Read after the first pass, so the rows show what the applied changes left. The inner
        // block ends the result before the session is needed for the retries.
        MysqlResult result = session_.query(target);
        rows = MysqlRecordReader::read(result);
    }
    // Maps a log field index to its position in the target rows. Names are quoted before comparing
    // because the plan holds them quoted.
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
        // An insert has no existing row to look for and is simply run again. For the others a
        // failed search spares the server a statement.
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
