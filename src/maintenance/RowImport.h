#pragma once

#include <QString>

namespace orvane {

class DataSource;
class RecordSet;
class UiServices;

// Appends the rows of `rows` to a table, copying the columns that exist in
// both (names compared without letter case). Rows are written every `batch`
// rows, so each is written once and the pending change log stays small;
// progress goes to ui. Returns the number of rows the database did not take.
int importRows(DataSource& db, UiServices& ui, const QString& table, const RecordSet& rows, int batch);

}  // namespace orvane
