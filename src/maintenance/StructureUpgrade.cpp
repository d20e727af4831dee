/*
 * Compares a definition package with the connected database and issues the statements that bring
 * the database to it. run takes the named lock and hands the package to a Run, which keeps the
 * live structure reader and the result for that one pass. The pass has stages in a fixed order:
 * tables, columns, primary keys, indexes, then rows. A new table starts with a single column, and
 * keys and indexes can name only columns that exist. Statements go through change, which records a
 * database error and carries on, while a UserError about duplicate rows ends the pass and leaves
 * earlier changes in place.
 */
#include "maintenance/StructureUpgrade.h"

#include "core/db/DatabaseError.h"
#include "core/source/DataSource.h"
#include "core/source/NamedLocks.h"
#include "core/util/UiServices.h"
#include "core/util/UserError.h"
#include "maintenance/DefinitionPackage.h"
#include "maintenance/LiveStructure.h"
#include "maintenance/RowImport.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr int kDataBatch = 50;

// A backtick inside the name is doubled, as MySQL requires within a quoted identifier, so that it
// does not end the name.
QString quoted(const QString& name)
{
    return QLatin1Char('`') + QString(name).replace(QLatin1Char('`'), QLatin1String("``")) + QLatin1Char('`');
}

QString quotedList(const QStringList& names)
{
    QStringList q;
    for (const QString& n : names)
        q << quoted(n);
    return q.join(QStringLiteral(", "));
}

QString nullPart(const ColumnDefinition& c)
{
    return c.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
}

// Order counts, letter case does not: "HN,VN" equals "hn,vn" but not "vn,hn", since the same
// columns in another order make a different key.
bool sameNames(const QStringList& a, const QStringList& b)
{
    return a.join(QLatin1Char(',')).compare(b.join(QLatin1Char(',')), Qt::CaseInsensitive) == 0;
}

// The index name a defined index gets: "ix_" and the name without any "ix_".
QString indexName(const QString& defined)
{
    // The removal is case sensitive and takes out "ix_" wherever it stands: "hn" and "ix_hn" both
    // become "ix_hn", while "IX_hn" becomes "ix_IX_hn".
    return QStringLiteral("ix_") + QString(defined).remove(QLatin1String("ix_"));
}

}  // namespace

class StructureUpgrade::Run {
public:
    Run(DataSource& db, UiServices& ui, const Note& note) : db_(db), ui_(ui), note_(note), live_(db) {}

    UpgradeResult all(const DefinitionPackage& package)
    {
        loadDefinitionTables(package);
        note_(QStringLiteral("DoCheckMySQLStructure: "));
        createTables(package.structure());
        for (const TableDefinition& table : package.structure().tables)
            checkColumns(table);
        for (const TableDefinition& table : package.structure().tables)
            checkPrimaryKey(table);
        note_(QStringLiteral("DoCheckMySQLIndex: "));
        for (const TableDefinition& table : package.structure().tables)
            checkIndexes(table);
        importData(package);
        return std::move(result_);
    }

private:
    // A change of structure: written first, then run; a failure is written
    // and the run goes on with the next statement.
    void change(const QString& statement)
    {
        note_(statement);
        try {
            // A statement counts as a change only once the server has accepted it. DatabaseError
            // alone is absorbed here; another exception leaves the run.
            db_.getDataSet(statement);
            result_.changes << statement;
        } catch (const DatabaseError& error) {
            note_(error.message());
            result_.failures << statement + QStringLiteral(": ") + error.message();
        }
        ui_.processEvents();
    }

    void loadDefinitionTables(const DefinitionPackage& package)
    {
        note_(QStringLiteral("Update dll_field data ..."));
        note_(QStringLiteral("Update ddl_table data ..."));
        package.tables().store(db_, ui_);
    }

    void createTables(const StructureDefinition& structure)
    {
        const auto engines = live_.engines();
        for (const TableDefinition& table : structure.tables) {
            note_(table.name);
            const auto it = engines.find(table.name.toLower());
            if (it == engines.end()) {
                // MySQL needs a column to create a table, so the first one is used and
                // checkColumns adds the rest. front() requires that the definition has at least
                // one column.
                const ColumnDefinition& first = table.columns.front();
                change(QStringLiteral("CREATE TABLE %1 (%2 %3%4) ENGINE=InnoDB DEFAULT CHARSET=tis620")
                           .arg(quoted(table.name), quoted(first.name), first.sqlType(), nullPart(first)));
            } else if (it->second.compare(QLatin1String("InnoDB"), Qt::CaseInsensitive) != 0 &&
                       table.name.startsWith(QLatin1String("ds_"), Qt::CaseInsensitive)) {
                // A save's transaction protects nothing on MyISAM.
                change(QStringLiteral("ALTER TABLE %1 ENGINE=InnoDB").arg(quoted(table.name)));
            }
        }
    }

    void checkColumns(const TableDefinition& table)
    {
        // A snapshot taken before the loop; columns added below do not appear in it.
        const TableDefinition live = live_.table(table.name);
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const ColumnDefinition& c = table.columns[i];
            const ColumnDefinition* present = live.column(c.name);
            const QString head = QStringLiteral("ALTER TABLE %1 ").arg(quoted(table.name));
            // With published columns id, hn, vn and hn absent, hn is added AFTER id. Going in
            // published order means that id was found or added before; if adding it failed, this
            // statement names an absent column and fails too.
            if (!present) {
                // In the published place, so that the columns come in table order.
                const QString place = i == 0 ? QStringLiteral(" FIRST")
                                             : QStringLiteral(" AFTER ") + quoted(table.columns[i - 1].name);
                change(head +
                       QStringLiteral("ADD %1 %2%3%4").arg(quoted(c.name), c.sqlType(), nullPart(c), place));
            } else if (present->signature().compare(c.signature(), Qt::CaseInsensitive) != 0) {
                change(head +
                       QStringLiteral("MODIFY COLUMN %1 %2%3").arg(quoted(c.name), c.sqlType(), nullPart(c)));
            }
        }
    }

    // Rows that share a value of `columns`, as a text naming them; empty when
    // none do.
    QString duplicates(const QString& table, const QStringList& columns)
    {
        const QString list = quotedList(columns);
        // Gives one row for each duplicated group, ten at most. The key columns come first and the
        // count follows, so with two columns the values are fields 0 and 1 and the count is field
        // 2.
        RecordSet rows = db_.getDataSet(
            QStringLiteral("select %1, count(*) from %2 group by %1 having count(*) > 1 limit 10")
                .arg(list, quoted(table)));
        QStringList named;
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList values;
            for (int f = 0; f < columns.size(); ++f)
                values << (rows.isNullAt(r, f) ? QStringLiteral("NULL") : rows.valueAt(r, f).toString());
            named << QStringLiteral("(%1) %2 แถว")
                         .arg(values.join(QStringLiteral(", ")), rows.valueAt(r, columns.size()).toString());
        }
        return named.join(QStringLiteral("; "));
    }

    // Called before the statement is run, so the user sees which rows clash and not just a server
    // error. Neither change nor all catches the UserError, so it ends the whole upgrade.
    void refuseDuplicates(const QString& table, const QStringList& columns, const QString& what)
    {
        const QString rows = duplicates(table, columns);
        if (!rows.isEmpty())
            throw UserError(QStringLiteral("สร้าง%1 (%2) ของตาราง %3 ไม่ได้ เพราะมีแถวซ้ำกัน: %4\n"
                                           "แก้ไขหรือลบแถวที่ซ้ำก่อน แล้วปรับโครงสร้างใหม่")
                                .arg(what, columns.join(QStringLiteral(", ")), table, rows));
    }

    void checkPrimaryKey(const TableDefinition& table)
    {
        const QStringList key = table.primaryKey();
        const QStringList present = live_.primaryKey(table.name);
        // A definition without primary columns leaves the table's present key alone.
        if (key.isEmpty() || sameNames(key, present))
            return;
        refuseDuplicates(table.name, key, QStringLiteral("คีย์หลัก"));
        // Drop and add go in one ALTER TABLE, so the old key stays if the new one is refused. A
        // table without a key must not get the DROP part, which MySQL would reject.
        const QString drop = present.isEmpty() ? QString() : QStringLiteral("DROP PRIMARY KEY, ");
        note_(QStringLiteral("Change pk on table %1 --> %2").arg(table.name, key.join(QLatin1Char(','))));
        change(QStringLiteral("ALTER TABLE %1 %2ADD PRIMARY KEY (%3)")
                   .arg(quoted(table.name), drop, quotedList(key)));
    }

    void checkIndexes(const TableDefinition& table)
    {
        TableDefinition live = live_.table(table.name);
        // The primary key joins the local list as an index, so a defined index on exactly its
        // columns counts as present.
        live.indexes.push_back({QStringLiteral("PRIMARY"), true, live_.primaryKey(table.name)});
        // Statements are collected here and run after the loop, so the unique indexes to be built
        // for this table pass their duplicate checks before an index of it is changed.
        QStringList queued;
        for (const IndexDefinition& index : table.indexes) {
            const auto matches = [&](const IndexDefinition& present) {
                return sameNames(present.columns, index.columns);
            };
            if (std::any_of(live.indexes.begin(), live.indexes.end(), matches))
                continue;
            const QString columns = index.columns.join(QLatin1Char(','));
            note_(QStringLiteral("Index not found : %1.%2 (%3) ").arg(table.name, index.name, columns));
            if (index.unique)
                refuseDuplicates(table.name, index.columns, QStringLiteral("ดัชนีไม่ซ้ำ"));
            // The search uses the name that will be created, not the published one. If "ix_hn" is
            // live on other columns, one ALTER TABLE drops it and adds the new form.
            const QString name = indexName(index.name);
            // An index of that name on other columns is an older form of it.
            const bool replaced = std::any_of(
                live.indexes.begin(), live.indexes.end(),
                [&](const IndexDefinition& i) { return i.name.compare(name, Qt::CaseInsensitive) == 0; });
            queued << QStringLiteral("ALTER TABLE %1 %2ADD %3INDEX %4 (%5)")
                          .arg(quoted(table.name),
                               replaced ? QStringLiteral("DROP INDEX %1, ").arg(quoted(name)) : QString(),
                               index.unique ? QStringLiteral("UNIQUE ") : QString(), quoted(name),
                               quotedList(index.columns));
        }
        for (const QString& statement : queued)
            change(statement);
    }

    void importData(const DefinitionPackage& package)
    {
        for (const QString& table : package.tables().tableList()) {
            // A null pointer means the package has no rows for the table. A table that already
            // holds rows is skipped, so local rows are not mixed with the package's.
            const RecordSet* rows = package.data(table);
            if (!rows || db_.sqlInteger(QStringLiteral("select count(*) from %1").arg(quoted(table))) != 0)
                continue;
            note_(QStringLiteral("Import table : ") + table);
            // The return value is the number of rows refused: 10 rows with 3 refused add 7 to
            // importedRows and one line to failures.
            const int refused = importRows(db_, ui_, table, *rows, kDataBatch);
            result_.importedRows += rows->rowCount() - refused;
            if (refused > 0)
                result_.failures << QStringLiteral("%1: %2 rows not written").arg(table).arg(refused);
        }
    }

    DataSource& db_;
    UiServices& ui_;
    const Note& note_;
    LiveStructure live_;
    UpgradeResult result_;
};

StructureUpgrade::StructureUpgrade(DataSource& db, UiServices& ui, Note note)
    : db_(db), ui_(ui), note_(std::move(note))
{}

UpgradeResult StructureUpgrade::run(const DefinitionPackage& package)
{
    // Named locks are server-wide: a digest of the database keeps two
    // databases on one server apart.
    const QString database = db_.sqlString(QStringLiteral("select left(md5(ifnull(database(),'')),8)"));
    // With a wait of zero seconds it gives up at once when the lock is taken. The object must live
    // until run returns, because it holds the lock.
    const NamedLocks alone(db_, {QStringLiteral("orvane:structure-upgrade:") + database},
                           std::chrono::seconds(0),
                           QStringLiteral("เครื่องอื่นกำลังปรับโครงสร้างฐานข้อมูลนี้อยู่ รอให้เสร็จแล้วลองใหม่"));
    return Run(db_, ui_, note_).all(package);
}

}  // namespace orvane
