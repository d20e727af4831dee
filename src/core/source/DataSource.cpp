/*
 * Builds the single-value, list and sub-query reads on getDataSet, so a source only has to supply
 * that call. The readers differ in how they treat missing data: sqlData and sqlString return an
 * empty value, sqlInteger throws, and sqlSubQuery returns a placeholder item. Transaction ties a
 * rollback to scope exit unless commit has succeeded.
 */
#include "core/source/DataSource.h"

#include "core/db/DatabaseError.h"

#include <cmath>

namespace orvane {

namespace {

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// The integer kinds the list rule writes bare.
bool isListInteger(FieldType type)
{
    switch (type) {
        case FieldType::Int8:
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::UInt8:
        case FieldType::UInt16:
            return true;
        default:
            return false;
    }
}

}  // namespace

QString statementLiteral(const QString& value)
{
    QString v = value;
    // The text still passes the quote conversion, where a plain " would turn into ' and end the
    // literal. Written as ^^ it comes out as " again: it's "x" becomes 'it''s ^^x^^' here and
    // reaches the server as 'it''s "x"'.
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    v.replace(QLatin1Char('"'), QLatin1String("^^"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

std::vector<RecordSet> DataSource::getDataSets(const std::vector<SqlStatement>& statements)
{
    std::vector<RecordSet> sets;
    sets.reserve(statements.size());
    for (const SqlStatement& statement : statements)
        sets.push_back(getDataSet(statement.sql, statement.params));
    return sets;
}

QVariant DataSource::sqlData(const QString& sql, const SqlParams& params)
{
    const RecordSet records = getDataSet(sql, params);
    if (!records.hasFields() || records.isEmpty())
        return {};
    return records.valueAt(0, 0);
}

QString DataSource::sqlString(const QString& sql, const SqlParams& params)
{
    RecordSet records = getDataSet(sql, params);
    if (!records.hasFields() || records.isEmpty())
        return {};
    // asString reads the current row, so the cursor is set first; sqlData names its row and needs
    // no cursor.
    records.first();
    return records.asString(0);
}

qint64 DataSource::sqlInteger(const QString& sql, const SqlParams& params)
{
    const QVariant value = sqlData(sql, params);
    if (isNull(value))
        throw DatabaseError(QStringLiteral("The value is null where a number is needed: ") + sql);
    bool ok = false;
    // Doubles round to the nearest integer, halves away from zero: 2.5 gives 3. NaN and infinity
    // fall through to the throw at the end.
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (std::isfinite(d))
            return std::llround(d);
    } else if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::ULongLong ||
               value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Bool) {
        return value.toLongLong();
    } else {
        const QString text = value.toString().trimmed();
        // Whole-number text is parsed as an integer first, because a double cannot hold every
        // 64-bit value exactly. Text such as "12.6" fails that and is rounded to 13.
        const qint64 n = text.toLongLong(&ok);
        if (ok)
            return n;
        const double d = text.toDouble(&ok);
        if (ok && std::isfinite(d))
            return std::llround(d);
    }
    throw DatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(value.toString()));
}

QString DataSource::sqlSubQuery(const QString& sql, const SqlParams& params)
{
    RecordSet records = getDataSet(sql, params);
    const bool integers = records.hasFields() && isListInteger(records.field(0).type);
    // An empty "in ()" is not valid SQL, so a result without rows still gives one item of the
    // matching kind.
    if (!records.hasFields() || records.isEmpty())
        return integers ? QStringLiteral("-999") : QStringLiteral("\"\"");
    QStringList items;
    items.reserve(records.rowCount());
    for (int r = 0; r < records.rowCount(); ++r) {
        const QVariant v = records.valueAt(r, 0);
        // Integer rows 3, null, 7 give "3,-1,7". A NULL inside the list would keep a "not in"
        // condition from ever being true.
        if (integers)
            items << (isNull(v) ? QStringLiteral("-1") : v.toString());
        else {
            records.moveTo(r);
            items << statementLiteral(records.asString(0));
        }
    }
    return items.join(QLatin1Char(',')).trimmed();
}

QStringList DataSource::sqlList(const QString& sql, const SqlParams& params)
{
    RecordSet records = getDataSet(sql, params);
    return firstColumnTexts(records);
}

QStringList firstColumnTexts(RecordSet& records)
{
    QStringList list;
    if (!records.hasFields())
        return list;
    list.reserve(records.rowCount());
    // The walk moves the caller's cursor and leaves it past the last row.
    for (records.first(); !records.eof(); records.next())
        list << records.asString(0);
    return list;
}

Transaction::Transaction(DataSource& source) : source_(source)
{
    // If this throws, the object was never constructed, so its destructor does not run and no
    // rollback is sent.
    source_.beginTransaction();
}

Transaction::~Transaction()
{
    if (done_)
        return;
    // An exception leaving a destructor would end the program, so every failure is swallowed.
    try {
        source_.rollback();
    } catch (...) {
        // The connection is gone, and the server rolled back with it.
    }
}

void Transaction::commit()
{
    source_.commit();
    // Set only after the commit returned; a commit that throws leaves the destructor to roll back.
    done_ = true;
}

}  // namespace orvane
