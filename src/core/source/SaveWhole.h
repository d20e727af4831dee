#pragma once

class QString;

namespace orvane {

class DataSource;
class RecordSet;

// Writes the pending changes of `rows` to the table of `targetSql` in a
// transaction of its own. Outside a transaction updateDelta only counts the
// rows the server refuses; here the first one fails the whole save with the
// server's message and nothing is written. Rows without changes write nothing.
void saveWhole(DataSource& source, const RecordSet& rows, const QString& targetSql);

}  // namespace orvane
