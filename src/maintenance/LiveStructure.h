#pragma once

#include "maintenance/StructureDefinition.h"

#include <map>

namespace orvane {

class DataSource;

// The structure of the tables of the connected database, read from
// information_schema in the terms of a definition package: the same
// ColumnDefinition signatures, the primary key, and every other index with its
// columns in index order.
class LiveStructure {
public:
    explicit LiveStructure(DataSource& db) : db_(db) {}

    // The base tables of the schema and their storage engines, by lower-case name.
    std::map<QString, QString> engines();
    // A table as it is; no columns when it does not exist. The primary key is
    // in `primaryKey` order of the index (also when the columns come in another order).
    TableDefinition table(const QString& name);
    // The columns of a table's primary key, in key order.
    QStringList primaryKey(const QString& name);
    // The tables named, as they are (an export of the live structure).
    StructureDefinition tables(const QStringList& names);

private:
    DataSource& db_;
};

}  // namespace orvane
