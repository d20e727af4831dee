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

// Writing a record set as a table file (the clearing office's files, a
// window's Excel export): a header row of captions, then one row per record. A name ending in ".xlsx" gives a
// workbook (sheet "Report", bold header, columns fitted to their contents,
// numbers as numbers, dates as date cells); any other name comma-separated
// text (UTF-8 with a byte-order mark so that spreadsheet programs read the
// Thai; CR LF line ends; a value holding a comma, quote or line break in
// double quotes). Nulls and binary values (pictures) are empty.
namespace TableFile {

// Every field, headed by its name.
QVector<TableColumn> fieldColumns(const RecordSet& rows);

// Throws std::runtime_error naming the file when it cannot be written, and
// RecordSetError when a column names no field.
void write(const QString& path, const RecordSet& rows, const QVector<TableColumn>& columns);
// A workbook whatever the name ends with (a window's "Excel" export, where
// the user may type "report.xls" or no ending at all).
void writeWorkbook(const QString& path, const RecordSet& rows, const QVector<TableColumn>& columns);

}  // namespace TableFile

}  // namespace orvane
