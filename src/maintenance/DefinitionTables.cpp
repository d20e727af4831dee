/*
 * Turns a structure definition into three flat record sets (tables, columns and index columns) and
 * back, and writes the sets to the database. from() numbers the columns as it walks the structure,
 * and structure() sorts by those numbers, so row order matters only between equal numbers. The
 * structure is built from the field and index sets; the table set serves tableList() and store().
 * Table names are matched without regard to case.
 */
#include "maintenance/DefinitionTables.h"

#include "core/data/PacketError.h"
#include "core/db/SqlScript.h"
#include "core/source/DataSource.h"
#include "maintenance/RowImport.h"
#include "maintenance/StructureSchema.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace orvane {

namespace {

FieldDef text(const char* name, int size, bool nullable = true)
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = FieldType::String;
    f.size = size;
    f.nullable = nullable;
    return f;
}

FieldDef number(const char* name)
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = FieldType::Int32;
    return f;
}

std::vector<FieldDef> tableFields()
{
    return {text("table_name", 150, false)};
}

// from() fills its rows by position, so a column added or moved here needs the same change in the
// row it appends.
std::vector<FieldDef> fieldFields()
{
    return {text("table_name", 150, false), text("field_name", 150, false),
            text("field_type_mysql", 100),  text("field_type_postgresql", 100),
            text("field_type_mssql", 100),  text("field_type_interbase", 100),
            number("field_width"),          text("field_null", 10),
            number("field_number"),         text("field_primary", 1),
            text("field_type_oracle", 150), text("field_type_native", 100),
            number("field_precision"),      text("field_precision_text", 100)};
}

std::vector<FieldDef> indexFields()
{
    return {text("table_name", 150, false), text("index_name", 150, false), number("field_number"),
            text("field_name", 150, false), text("index_unique", 1),        number("index_seq")};
}

// Finds a column that structure() cannot do without. The table name is used just for the message,
// and DefinitionPackage::read() passes the PacketError on to the user as a UserError.
int required(const RecordSet& set, const char* table, const char* name)
{
    const int index = set.fieldIndex(QString::fromLatin1(name));
    if (index < 0)
        throw PacketError(std::string(table) + " has no column " + name);
    return index;
}

// A row's value of an optional column ("" / 0 when the column is missing).
QString textAt(const RecordSet& set, int row, int field)
{
    return field < 0 || set.isNullAt(row, field) ? QString() : set.valueAt(row, field).toString().trimmed();
}

// Null and a missing column both read as 0, so a caller cannot tell them from a stored 0.
int numberAt(const RecordSet& set, int row, int field)
{
    return field < 0 || set.isNullAt(row, field) ? 0 : set.valueAt(row, field).toInt();
}

}  // namespace

// Writes one row per table, per column and per column of an index. Of the type columns only
// field_type_mysql is filled, the one structure() reads; the others are left null.
DefinitionTables DefinitionTables::from(const StructureDefinition& structure)
{
    DefinitionTables d{RecordSet(tableFields()), RecordSet(fieldFields()), RecordSet(indexFields())};
    for (const TableDefinition& t : structure.tables) {
        d.table.appendRow({t.name}, false);
        // Restarts for each table, so its first column gets field_number 1.
        int number = 0;
        for (const ColumnDefinition& c : t.columns) {
            const QVariant none;
            // Precision is kept for doubles alone: "10,2" gives field_precision 10 and
            // field_precision_text "10,2". Other types get null in both.
            const bool isDouble = c.type == QLatin1String("double") && !c.precisionText.isEmpty();
            d.field.appendRow(
                {t.name, c.name, c.type, none, none, none, c.width > 0 ? QVariant(c.width) : none,
                 c.nullable ? QStringLiteral("YES") : QStringLiteral("NO"), ++number,
                 c.primary ? QStringLiteral("Y") : QStringLiteral("N"), none, none,
                 isDouble ? QVariant(c.precisionText.section(QLatin1Char(','), 0, 0).toInt()) : none,
                 isDouble ? QVariant(c.precisionText) : none},
                false);
        }
        // From here the number runs on through all indexes of the table, while seq restarts with
        // each. Indexes A(x, y) and B(z) give field_number 1, 2, 3 and index_seq 1, 2, 1.
        // structure() sorts by field_number within one index, so the gaps between indexes do no
        // harm.
        number = 0;
        for (const IndexDefinition& i : t.indexes) {
            int seq = 0;
            for (const QString& column : i.columns)
                d.index.appendRow({t.name, i.name, ++number, column,
                                   i.unique ? QStringLiteral("Y") : QStringLiteral("N"), ++seq},
                                  false);
        }
    }
    return d;
}

// Groups the rows by table and index, sorts each group by field_number and fills the structure.
// Throws PacketError when a required column is missing; the optional ones fall back to blank or 0.
StructureDefinition DefinitionTables::structure() const
{
    StructureDefinition s;
    std::map<QString, std::size_t> tableAt;  // lower-case name -> position in s.tables
    // Returns the table's entry, adding it at first sight with the spelling met first, so "Ovst"
    // and "ovst" are one table. The reference points into a vector and does not outlast the next
    // table added.
    const auto tableOf = [&](const QString& name) -> TableDefinition& {
        const auto [it, added] = tableAt.emplace(name.toLower(), s.tables.size());
        if (added)
            s.tables.push_back(TableDefinition{name, {}, {}});
        return s.tables[it->second];
    };

    const int fTable = required(field, "ddl_field", "table_name");
    const int fName = required(field, "ddl_field", "field_name");
    const int fType = required(field, "ddl_field", "field_type_mysql");
    const int fNumber = required(field, "ddl_field", "field_number");
    // These four may be missing: fieldIndex() then gives a negative index, which textAt() and
    // numberAt() accept.
    const int fWidth = field.fieldIndex(u"field_width");
    const int fNull = field.fieldIndex(u"field_null");
    const int fPrimary = field.fieldIndex(u"field_primary");
    const int fPrecision = field.fieldIndex(u"field_precision_text");
    std::map<QString, std::vector<std::pair<int, ColumnDefinition>>> columns;
    for (int r = 0; r < field.rowCount(); ++r) {
        ColumnDefinition c;
        c.name = textAt(field, r, fName);
        c.type = textAt(field, r, fType).toLower();
        c.width = numberAt(field, r, fWidth);
        // Anything but "NO" counts as nullable, including a blank or a missing column. The primary
        // flag works the other way and needs an explicit "Y".
        c.nullable = textAt(field, r, fNull).compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
        c.primary = textAt(field, r, fPrimary).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
        if (c.type == QLatin1String("double"))
            c.precisionText = textAt(field, r, fPrecision);
        const QString table = textAt(field, r, fTable);
        // Called for its effect alone: it fixes the table's place in the result by its first row
        // and makes sure that tableAt.at() below finds it.
        tableOf(table);
        columns[table.toLower()].emplace_back(numberAt(field, r, fNumber), std::move(c));
    }
    for (auto& [table, list] : columns) {
        // A stable sort keeps rows with equal numbers in the order read. A null number counts as 0
        // and so comes before 1.
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [number, column] : list)
            s.tables[tableAt.at(table)].columns.push_back(std::move(column));
    }

    const int iTable = required(index, "ddl_index", "table_name");
    const int iName = required(index, "ddl_index", "index_name");
    const int iField = required(index, "ddl_index", "field_name");
    const int iNumber = required(index, "ddl_index", "field_number");
    const int iUnique = index.fieldIndex(u"index_unique");
    // (table, index) -> columns by field_number
    std::map<std::pair<QString, QString>, std::vector<std::pair<int, QString>>> indexColumns;
    std::map<std::pair<QString, QString>, bool> unique;
    for (int r = 0; r < index.rowCount(); ++r) {
        const QString table = textAt(index, r, iTable);
        const QString name = textAt(index, r, iName);
        // The primary key is already carried by field_primary. Index rows of a table without field
        // rows are dropped as well, since there is no entry to hang them on and tableAt.at() would
        // throw.
        if (name.compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) == 0 ||
            !tableAt.count(table.toLower()))
            continue;
        // The table part ignores case but the index name does not, so "ix_a" and "IX_A" stay two
        // indexes.
        const std::pair key{table.toLower(), name};
        indexColumns[key].emplace_back(numberAt(index, r, iNumber), textAt(index, r, iField));
        // The flag is repeated on each row of an index; if the rows disagree, the last one read
        // wins.
        unique[key] = textAt(index, r, iUnique).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    }
    // Ordered by table and index name, as the index check reads them.
    for (auto& [key, list] : indexColumns) {
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        IndexDefinition i{key.second, unique[key], {}};
        for (const auto& [number, column] : list)
            i.columns << column;
        s.tables[tableAt.at(key.first)].indexes.push_back(std::move(i));
    }
    return s;
}

// Reads the first column by position, whatever its name, and skips blank names. Repeated names are
// kept.
QStringList DefinitionTables::tableList() const
{
    QStringList names;
    for (int r = 0; r < table.rowCount(); ++r)
        if (const QString name = textAt(table, r, 0); !name.isEmpty())
            names << name;
    return names;
}

namespace {

// The statements of structure.sql that create the three tables.
QStringList createStatements()
{
    static const QRegularExpression definitionTable(QStringLiteral(R"(^\s*CREATE TABLE IF NOT EXISTS ddl_)"),
                                                    QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    for (const QString& statement : splitSqlScript(QString::fromUtf8(kStructureSchema))) {
        QString s = statement;
        // Comment lines are removed because the pattern is anchored at the start: a statement with
        // a "--" line above it would otherwise not match and its table would not be created.
        s.remove(QRegularExpression(QStringLiteral("^\\s*--[^\n]*\n"), QRegularExpression::MultilineOption));
        if (definitionTable.match(s).hasMatch())
            statements << s.trimmed();
    }
    return statements;
}

}  // namespace

// Replaces the three ddl_ tables in the database with the contents of these sets: drop, create,
// then import.
void DefinitionTables::store(DataSource& db, UiServices& ui) const
{
    // The create statements say IF NOT EXISTS, so without the drop a table from an earlier run
    // would keep its old columns and rows.
    for (const char* name : {"ddl_field", "ddl_table", "ddl_index"})
        db.getDataSet(QStringLiteral("drop table if exists ") + QString::fromLatin1(name));
    // Has to finish before the imports, which need the new tables in place.
    for (const QString& statement : createStatements())
        db.getDataSet(statement);
    constexpr int kBatch = 100;
    importRows(db, ui, QStringLiteral("ddl_table"), table, kBatch);
    importRows(db, ui, QStringLiteral("ddl_field"), field, kBatch);
    importRows(db, ui, QStringLiteral("ddl_index"), index, kBatch);
}

}  // namespace orvane
