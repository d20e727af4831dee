#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace orvane {

// One column of a published table, as a definition package describes it.
struct ColumnDefinition {
    QString name;
    QString type;           // MySQL type name without size: "varchar", "int", "double", ...
    int width = 0;          // characters, for "char" and "varchar"
    QString precisionText;  // "precision,scale" for a sized "double"; empty for a plain double
    bool nullable = true;
    bool primary = false;

    // "varchar(50)", "double(22,2)", "double", "int": the type as written in
    // a statement.
    QString sqlType() const;
    // The type and nullability that a live column must have to match:
    // "varchar:50:NO", "double::YES" (a plain double), "int::NO".
    QString signature() const;
};

// One index, its columns in order. The primary key is not an index here: it
// is the columns marked primary.
struct IndexDefinition {
    QString name;
    bool unique = false;
    QStringList columns;
};

struct TableDefinition {
    QString name;
    std::vector<ColumnDefinition> columns;  // in table order
    std::vector<IndexDefinition> indexes;

    QStringList primaryKey() const;
    const ColumnDefinition* column(const QString& name) const;  // letter case ignored
};

// The published structure: the tables in package order.
struct StructureDefinition {
    std::vector<TableDefinition> tables;

    const TableDefinition* table(const QString& name) const;  // letter case ignored
    QStringList tableNames() const;
};

}  // namespace orvane
