#pragma once

#include <QString>
#include <QVector>

namespace orvane {

class GridModel;
class RecordSet;

// Writing a record set to a spreadsheet file (.xlsx): a header row, then one
// row per record. Numbers are written as numbers, dates and date-times as
// date cells, everything else as text; nulls leave the cell empty.
struct XlsxColumn {
    QString header;
    QString fieldName;
};

namespace XlsxExport {

// Every field, headed by its name.
QVector<XlsxColumn> fieldColumns(const RecordSet& rows);
// The grid's visible field columns, headed by their captions.
QVector<XlsxColumn> gridColumns(const GridModel& grid);

// Throws std::runtime_error naming the file when it cannot be written, and
// RecordSetError when a column names no field.
void write(const QString& path, const RecordSet& rows, const QVector<XlsxColumn>& columns);

}  // namespace XlsxExport

}  // namespace orvane
