/*
 * Parses SQL text into a definition package: CREATE TABLE files become table definitions, and
 * INSERT files become record sets typed by those definitions. Tables are read first, because the
 * data step looks up each column's type, width and key flag in them. Both parsers rely on one
 * splitter that cuts at top-level commas, used for the items of a table, the rows of a VALUES list
 * and the values of a row. Whatever does not match is refused with std::runtime_error, and the
 * package function puts the file's path in front of the message.
 */
#include "maintenance/PublishedSchema.h"

#include "core/db/SqlScript.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace orvane {

namespace {

// Marked noreturn so that functions ending in a refusal, such as fieldTypeOf and valueOf, need no
// return value after it.
[[noreturn]] void refuse(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

QString readText(const std::filesystem::path& file)
{
    QFile f(QString::fromStdString(file.string()));
    if (!f.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("cannot read ") + f.fileName());
    return QString::fromUtf8(f.readAll());
}

// The names listed in a tables.txt ("#" comments and blank lines left out).
QStringList listedNames(const std::filesystem::path& file)
{
    QStringList names;
    for (const QString& line : readText(file).split(QLatin1Char('\n'))) {
        // The text before the first "#" is kept, so "orders # note" gives "orders" and a pure
        // comment line gives nothing. Trimming also removes the carriage return of a Windows line
        // end.
        const QString name = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QString unquoted(QString name)
{
    name = name.trimmed();
    if (name.startsWith(QLatin1Char('`')) && name.endsWith(QLatin1Char('`')))
        name = name.mid(1, name.size() - 2);
    return name;
}

// Splits at the commas outside parentheses and quotes.
QStringList splitTopLevel(const QString& text)
{
    QStringList parts;
    QString current;
    // depth counts open parentheses and quote holds the character that opened the current quoted
    // text, or null outside one. For "id int, price double(10,2), KEY k (a,b)" only the commas at
    // depth 0 split, which gives three parts.
    int depth = 0;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            // An escaped character is copied together with its backslash, so \' does not end the
            // quoted text. valueOf removes the backslash later.
            if (c == QLatin1Char('\\') && i + 1 < text.size()) {
                current += c;
                current += text[++i];
                continue;
            }
            // A doubled quote needs no case of its own: in 'it''s' the first of the two closes the
            // text and the second opens it again at once, so no comma can be seen as outside.
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            // An empty part between two commas is kept, so a missing value is noticed later:
            // "1,,2" gives three parts and valueOf refuses the middle one.
            parts << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // The last part has no comma after it and is added here. Empty text gives an empty list, and a
    // trailing comma adds no part.
    if (!current.trimmed().isEmpty())
        parts << current.trimmed();
    return parts;
}

QStringList columnList(const QString& inParentheses)
{
    QStringList columns;
    for (const QString& c : inParentheses.split(QLatin1Char(',')))
        columns << unquoted(c);
    return columns;
}

ColumnDefinition parseColumn(const QString& item)
{
    // Captures are the name, the type, up to two numbers in parentheses and the remaining
    // attributes. "`price` double(10,2) NOT NULL" gives price, double, 10, 2 and " NOT NULL".
    static const QRegularExpression column(
        QStringLiteral(R"(^(`[^`]+`|\w+)\s+(\w+)(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?(.*)$)"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto m = column.match(item);
    if (!m.hasMatch())
        refuse(QStringLiteral("not a column definition: ") + item);
    ColumnDefinition c;
    c.name = unquoted(m.captured(1));
    c.type = m.captured(2).toLower();
    // Numbers are kept for varchar, char and double only. The display width in int(11) is matched
    // but dropped, as LiveStructure does not report one either.
    if (c.type == QLatin1String("varchar") || c.type == QLatin1String("char"))
        c.width = m.captured(3).toInt();
    else if (c.type == QLatin1String("double") && !m.captured(3).isEmpty())
        c.precisionText = m.captured(3) + QLatin1Char(',') + m.captured(4);
    // A column is nullable unless its attributes say NOT NULL, which is the SQL default.
    c.nullable = !m.captured(5).contains(QLatin1String("NOT NULL"), Qt::CaseInsensitive);
    return c;
}

// Called only for columns named in an INSERT, so a table without a data file may use types that
// are refused here. The suffix test for text also takes in tinytext, mediumtext and longtext.
FieldType fieldTypeOf(const ColumnDefinition& c)
{
    if (c.type == QLatin1String("varchar") || c.type == QLatin1String("char"))
        return FieldType::String;
    if (c.type == QLatin1String("int"))
        return FieldType::Int32;
    if (c.type == QLatin1String("bigint"))
        return FieldType::Int64;
    if (c.type == QLatin1String("double"))
        return FieldType::Double;
    if (c.type == QLatin1String("date"))
        return FieldType::Date;
    if (c.type == QLatin1String("datetime"))
        return FieldType::DateTime;
    if (c.type.endsWith(QLatin1String("text")))
        return FieldType::Text;
    refuse(QStringLiteral("no data file type for %1 %2").arg(c.name, c.type));
}

// One value of a VALUES list: a quoted text, a number or NULL.
QVariant valueOf(const QString& literal)
{
    const QString v = literal.trimmed();
    // Only the bare word is null; 'NULL' in quotes goes on as text of four letters.
    if (v.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''))) {
        QString text;
        for (int i = 1; i < v.size() - 1; ++i) {
            // A backslash or the first of two quotes is skipped and the character after it is
            // taken as it stands: 'it''s' and 'it\'s' both give it's. The bound keeps the skip
            // from reaching the closing quote.
            if ((v[i] == QLatin1Char('\\') || (v[i] == QLatin1Char('\'') && v[i + 1] == QLatin1Char('\''))) &&
                i + 2 < v.size())
                ++i;
            text += v[i];
        }
        return text;
    }
    bool ok = false;
    // Whole numbers are tried first so that they stay exact: 12 becomes a 64-bit integer, 1.50 a
    // double. A whole number too large for 64 bits falls through to double.
    if (const qint64 n = v.toLongLong(&ok); ok)
        return n;
    if (const double d = v.toDouble(&ok); ok)
        return d;
    refuse(QStringLiteral("not a value: ") + v);
}

}  // namespace

TableDefinition parseCreateTable(const QString& statement)
{
    // The body runs greedily to the last closing parenthesis, so types such as varchar(20) inside
    // it do not end it. The table options after it, for example ENGINE=InnoDB, must therefore
    // contain no closing parenthesis.
    static const QRegularExpression create(
        QStringLiteral(R"(CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(`[^`]+`|\w+)\s*\((.*)\)[^)]*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression key(
        QStringLiteral(R"(^(PRIMARY\s+KEY|UNIQUE\s+(?:KEY|INDEX)|KEY|INDEX)\s*)"
                       R"((`[^`]+`|\w+)?\s*\((.*)\)$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = create.match(statement);
    if (!m.hasMatch())
        refuse(QStringLiteral("not a CREATE TABLE statement"));
    TableDefinition table{unquoted(m.captured(1)), {}, {}};
    for (const QString& item : splitTopLevel(m.captured(2))) {
        // The key pattern is tried first, and an item that does not fit it is taken as a column.
        const auto k = key.match(item);
        if (!k.hasMatch()) {
            table.columns.push_back(parseColumn(item));
            continue;
        }
        const QString kind = k.captured(1).toUpper();
        const QStringList columns = columnList(k.captured(3));
        if (kind.startsWith(QLatin1String("PRIMARY"))) {
            // The key is kept as a flag on columns already parsed, so the PRIMARY KEY item has to
            // follow the columns it names. Names are compared without letter case.
            for (const QString& name : columns)
                for (ColumnDefinition& c : table.columns)
                    if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                        c.primary = true;
        } else {
            // The name is optional in the pattern; an unnamed index is stored with an empty name.
            table.indexes.push_back(
                {unquoted(k.captured(2)), kind.startsWith(QLatin1String("UNIQUE")), columns});
        }
    }
    return table;
}

RecordSet parseInserts(const QString& statements, const TableDefinition& table)
{
    static const QRegularExpression insert(
        QStringLiteral(R"(^INSERT\s+(?:IGNORE\s+)?INTO\s+(`[^`]+`|\w+)\s*\(([^)]*)\)\s*VALUES\s*(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    RecordSet rows;
    for (QString statement : splitSqlScript(statements)) {
        statement.remove(
            QRegularExpression(QStringLiteral("^\\s*--[^\n]*\n"), QRegularExpression::MultilineOption));
        // The pattern is anchored at INSERT, so comment lines in front of a statement have to be
        // removed before this match.
        const auto m = insert.match(statement.trimmed());
        if (!m.hasMatch() || unquoted(m.captured(1)).compare(table.name, Qt::CaseInsensitive) != 0)
            refuse(QStringLiteral("not an INSERT into %1: %2").arg(table.name, statement.left(60)));
        const QStringList columns = columnList(m.captured(2));
        // The first INSERT fixes the fields and their order for the whole result. Names are taken
        // from the table definition, so the spelling of the CREATE TABLE wins over that of the
        // INSERT.
        if (!rows.hasFields()) {
            std::vector<FieldDef> fields;
            for (const QString& name : columns) {
                const ColumnDefinition* c = table.column(name);
                if (!c)
                    refuse(QStringLiteral("%1 has no column %2").arg(table.name, name));
                FieldDef f;
                f.name = c->name;
                f.type = fieldTypeOf(*c);
                f.size = c->width;
                f.nullable = c->nullable;
                f.key = c->primary;
                fields.push_back(f);
            }
            rows.setFields(std::move(fields));
        } else if (columns.size() != rows.fieldCount()) {
            refuse(QStringLiteral("the INSERTs into %1 name different columns").arg(table.name));
        }
        // Each row is one top-level part: "(1,'a,b'),(2,NULL)" gives two, since the commas inside
        // are protected by the parentheses. The second split, without the outer parentheses, then
        // gives the values of the row.
        for (const QString& tuple : splitTopLevel(m.captured(3))) {
            const QString inner = tuple.trimmed();
            if (!inner.startsWith(QLatin1Char('(')) || !inner.endsWith(QLatin1Char(')')))
                refuse(QStringLiteral("not a row: ") + inner.left(60));
            const QStringList literals = splitTopLevel(inner.mid(1, inner.size() - 2));
            if (literals.size() != rows.fieldCount())
                refuse(QStringLiteral("a row of %1 has %2 values").arg(table.name).arg(literals.size()));
            rows.append();
            // Values go in by position, so the count must have been compared with the field count
            // before a row is appended.
            for (int f = 0; f < literals.size(); ++f)
                rows.setValue(f, valueOf(literals[f]));
            rows.post();
        }
    }
    rows.mergeChangeLog();
    return rows;
}

DefinitionPackage publishedPackage(const std::filesystem::path& systemDir)
{
    StructureDefinition structure;
    // The order of the list becomes the order of the tables in the structure.
    for (const QString& name : listedNames(systemDir / "tables.txt")) {
        const auto file = systemDir / (name.toStdString() + ".sql");
        try {
            structure.tables.push_back(parseCreateTable(readText(file)));
        } catch (const std::runtime_error& error) {
            // Parser messages do not know their file, so the error is caught and thrown again with
            // the path in front.
            refuse(QString::fromStdString(file.string()) + QStringLiteral(": ") +
                   QString::fromUtf8(error.what()));
        }
    }
    std::map<QString, RecordSet> data;
    for (const QString& name : listedNames(systemDir / "data" / "tables.txt")) {
        const auto file = systemDir / "data" / (name.toStdString() + ".sql");
        // A data file is accepted only for a table already defined above, because parseInserts
        // needs that definition.
        const TableDefinition* table = structure.table(name);
        if (!table)
            refuse(QStringLiteral("%1 is not a table of tables.txt").arg(name));
        try {
            data[name] = parseInserts(readText(file), *table);
        } catch (const std::runtime_error& error) {
            refuse(QString::fromStdString(file.string()) + QStringLiteral(": ") +
                   QString::fromUtf8(error.what()));
        }
    }
    return DefinitionPackage::make(structure, std::move(data));
}

}  // namespace orvane
