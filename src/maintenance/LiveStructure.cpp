/*
 * Reads table structures from information_schema of the connected database and turns its rows into
 * the definition types used for packages. A single table takes two queries, one for its columns
 * and one for its secondary indexes; a list of tables repeats that for each name in the order
 * given. Results are not cached, so each call sees the database as it is then. The DataSource is
 * held by reference and must outlive the object.
 */
#include "maintenance/LiveStructure.h"

#include "core/source/DataSource.h"

namespace orvane {

// Keys are lower-cased whatever case the server reports, so callers must look a table up by its
// lower-case name. Views are filtered out by the table_type condition.
std::map<QString, QString> LiveStructure::engines()
{
    RecordSet rows =
        db_.getDataSet(QStringLiteral("select table_name, engine from information_schema.tables "
                                      "where table_schema = database() and table_type = 'BASE TABLE'"));
    std::map<QString, QString> engines;
    for (int r = 0; r < rows.rowCount(); ++r)
        engines[rows.valueAt(r, 0).toString().toLower()] = rows.valueAt(r, 1).toString();
    return engines;
}

TableDefinition LiveStructure::table(const QString& name)
{
    TableDefinition table{name, {}, {}};
    RecordSet columns = db_.getDataSet(
        QStringLiteral("select column_name, data_type, character_maximum_length, numeric_scale, "
                       "numeric_precision, is_nullable, column_key from information_schema.columns "
                       "where table_schema = database() and table_name = ? order by ordinal_position"),
        {name});
    // Values are taken by position: 0 to 6 follow the order of the select list, so a change there
    // must be repeated here.
    for (int r = 0; r < columns.rowCount(); ++r) {
        ColumnDefinition c;
        c.name = columns.valueAt(r, 0).toString();
        c.type = columns.valueAt(r, 1).toString().toLower();
        if (c.type == QLatin1String("varchar") || c.type == QLatin1String("char"))
            c.width = columns.valueAt(r, 2).toInt();
        // A plain double has no scale; double(P,S) has one.
        if (c.type == QLatin1String("double") && !columns.isNullAt(r, 3))
            c.precisionText =
                columns.valueAt(r, 4).toString() + QLatin1Char(',') + columns.valueAt(r, 3).toString();
        c.nullable = columns.valueAt(r, 5).toString() == QLatin1String("YES");
        c.primary = columns.valueAt(r, 6).toString() == QLatin1String("PRI");
        table.columns.push_back(c);
    }

    RecordSet indexes = db_.getDataSet(
        QStringLiteral("select index_name, non_unique, column_name from information_schema.statistics "
                       "where table_schema = database() and table_name = ? and index_name <> 'PRIMARY' "
                       "order by index_name, seq_in_index"),
        {name});
    for (int r = 0; r < indexes.rowCount(); ++r) {
        const QString index = indexes.valueAt(r, 0).toString();
        // The query sorts by index name, so the rows of one index are adjacent and comparing with
        // the last index is enough. Rows (a, x), (a, y), (b, z) give index a with columns x, y and
        // index b with z.
        if (table.indexes.empty() || table.indexes.back().name != index)
            table.indexes.push_back({index, indexes.valueAt(r, 1).toInt() == 0, {}});
        table.indexes.back().columns << indexes.valueAt(r, 2).toString();
    }
    return table;
}

QStringList LiveStructure::primaryKey(const QString& name)
{
    return db_.sqlList(QStringLiteral("select column_name from information_schema.statistics "
                                      "where table_schema = database() and table_name = ? "
                                      "and index_name = 'PRIMARY' order by seq_in_index"),
                       {name});
}

StructureDefinition LiveStructure::tables(const QStringList& names)
{
    StructureDefinition structure;
    for (const QString& name : names)
        structure.tables.push_back(table(name));
    return structure;
}

}  // namespace orvane
