#pragma once

#include <QStringList>

#include <functional>

namespace orvane {

class DataSource;
class DefinitionPackage;
class UiServices;

// What an upgrade did: the statements that changed the database, and those
// that failed with the server's message (the run went on after them).
struct UpgradeResult {
    QStringList changes;
    QStringList failures;
    int importedRows = 0;
};

// Brings the connected database to a definition package: reloads the
// definition tables, creates missing tables (InnoDB, tis620), moves the
// package's ds_ tables that another engine holds to InnoDB, adds missing
// columns and changes those whose type, size or nullability differs (a plain
// double stays plain), rebuilds a primary key that differs, creates missing
// indexes (matched by their columns, not their names), and fills empty tables
// from the package's data files. A database that already matches is left as
// it is.
//
// The upgrade runs alone: it holds a named lock for the database while it
// works and throws UserError when another upgrade holds it. A key or unique
// index that rows of the table duplicate is not built: UserError names the
// rows (nothing is deleted to make room for a key). Every step is written
// through `note`, one line each, in order.
class StructureUpgrade {
public:
    using Note = std::function<void(const QString&)>;

    StructureUpgrade(DataSource& db, UiServices& ui, Note note);

    UpgradeResult run(const DefinitionPackage& package);

private:
    class Run;
    DataSource& db_;
    UiServices& ui_;
    Note note_;
};

}  // namespace orvane
