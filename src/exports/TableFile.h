#pragma once

#include <QString>
#include <QVector>

namespace orvane {

class RecordSet;

// One column of an exported table: its header caption and the field it shows.
struct TableColumn {
    QString caption;
    QString fieldName;
};

// Writing a record set as the clearing office's table files: a header row
// of captions, then one row per record. A name ending in ".xlsx" gives a
// workbook (sheet "Report", bold header, columns fitted to their contents,
// numbers as numbers, dates as date cells); any other name comma-separated
// text (UTF-8 with a byte-order mark so that spreadsheet programs read the
// Thai; CR LF line ends; a value holding a comma, quote or line break in
// double quotes). Nulls are empty.
namespace TableFile {

// Every field, headed by its name.
QVector<TableColumn> fieldColumns(const RecordSet& rows);

// Throws std::runtime_error naming the file when it cannot be written, and
// RecordSetError when a column names no field.
void write(const QString& path, const RecordSet& rows, const QVector<TableColumn>& columns);

}  // namespace TableFile

}  // namespace orvane
