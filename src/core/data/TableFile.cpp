/*
 * Exports a record set as a CSV file or an Excel workbook, with the columns the caller picks. The
 * entry points first turn the columns into field indexes, and the writers then walk captions and
 * indexes side by side. Both writers take their text from exportValueText and leave binary fields
 * empty; the workbook also stores numbers and dates as typed cells. Failures in the workbook
 * writer are thrown as runtime_error.
 */
#include "core/data/TableFile.h"

#include "core/data/RecordSet.h"
#include "core/data/ValueText.h"
#include "core/util/WriteFile.h"

#include <QDateTime>
#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace orvane::TableFile {

namespace {

// Covers the paths left by an exception. workbook_close also writes the file and returns a status,
// which is lost here, so the normal path closes the workbook itself.
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

bool isNumber(FieldType type)
{
    return isIntegerType(type) || type == FieldType::Double || type == FieldType::Decimal;
}

// Keeps whole seconds: 10:15:30.750 becomes 30.0 in the seconds field.
lxw_datetime excelTime(const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
}

// The result runs parallel to `columns`: entry c is the field shown in column c, and a field may
// appear more than once.
std::vector<int> fieldsOf(const RecordSet& rows, const QVector<TableColumn>& columns)
{
    std::vector<int> fields;
    for (const TableColumn& column : columns)
        fields.push_back(rows.requireField(column.fieldName));
    return fields;
}

// Quotes a value when a comma, quote or line break would split it. Inner quotes are doubled before
// the outer ones are added, so 5" pipe, steel becomes "5"" pipe, steel".
QString csvField(const QString& value)
{
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\n') && !value.contains(u'\r'))
        return value;
    QString quoted = value;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void writeCsv(const QString& path, const RecordSet& rows, const QVector<TableColumn>& columns,
              const std::vector<int>& fields)
{
    QString text;
    const auto line = [&text](const QStringList& values) {
        QStringList cells;
        for (const QString& v : values)
            cells << csvField(v);
        text += cells.join(u',') + QStringLiteral("\r\n");
    };
    QStringList header;
    for (const TableColumn& column : columns)
        header << column.caption;
    line(header);
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList values;
        // A binary field still gives an empty cell, so later values stay under their captions.
        for (int field : fields)
            values << (rows.field(field).type == FieldType::Binary ? QString()
                                                                   : exportValueText(rows.valueAt(r, field)));
        line(values);
    }
    // The three bytes are the UTF-8 byte order mark, by which Excel recognises the encoding and
    // shows Thai text correctly.
    writeFileBytes(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
}

void writeXlsx(const QString& path, const RecordSet& rows, const QVector<TableColumn>& columns,
               const std::vector<int>& fields)
{
    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook* raw = workbook_new(fileName.constData());
    if (!raw)
        throw std::runtime_error("cannot create " + path.toStdString());
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(raw);
    lxw_worksheet* sheet = workbook_add_worksheet(raw, "Report");
    lxw_format* bold = workbook_add_format(raw);
    format_set_bold(bold);
    lxw_format* dateFormat = workbook_add_format(raw);
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(raw);
    format_set_num_format(dateTimeFormat, "dd/mm/yyyy hh:mm:ss");

    // The longest text per column in UTF-16 units, starting with the caption, so a column without
    // rows still fits its heading.
    std::vector<qsizetype> widths;
    for (int c = 0; c < columns.size(); ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), columns[c].caption.toUtf8().constData(), bold);
        widths.push_back(columns[c].caption.size());
    }
    for (int r = 0; r < rows.rowCount(); ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = 0; c < columns.size(); ++c) {
            const lxw_col_t col = lxw_col_t(c);
            const QVariant value = rows.valueAt(r, fields[c]);
            const FieldType type = rows.field(fields[c]).type;
            // The cell is left unwritten and does not count towards the width.
            if (!value.isValid() || type == FieldType::Binary)
                continue;
            const QString text = exportValueText(value);
            // Measured on the exported text even for numbers and dates, whose display in the sheet
            // follows the cell format.
            widths[c] = std::max(widths[c], text.size());
            // Numbers are chosen by field type, dates by what the QVariant really holds. A date
            // field's value that arrives as some other type therefore falls through to text.
            if (isNumber(type)) {
                worksheet_write_number(sheet, row, col, value.toDouble(), nullptr);
            } else if (value.typeId() == QMetaType::QDate) {
                // Midnight adds no fraction to Excel's day number, so the cell holds a plain day.
                lxw_datetime when = excelTime(QDateTime(value.toDate(), QTime(0, 0)));
                worksheet_write_datetime(sheet, row, col, &when, dateFormat);
            } else if (value.typeId() == QMetaType::QDateTime) {
                lxw_datetime when = excelTime(value.toDateTime());
                worksheet_write_datetime(sheet, row, col, &when, dateTimeFormat);
            } else {
                worksheet_write_string(sheet, row, col, text.toUtf8().constData(), nullptr);
            }
        }
    }
    // Set last, when the widths are known. The cap keeps one long text from stretching the sheet:
    // a longest text of 23 gives 25, one of 200 gives 62.
    for (int c = 0; c < columns.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                             double(std::min<qsizetype>(widths[c], 60) + 2), nullptr);
    // The file is written at this point, so write errors show up in this status. release() hands
    // the workbook over first; otherwise the deleter would close it a second time.
    const lxw_error status = workbook_close(workbook.release());
    if (status != LXW_NO_ERROR)
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + lxw_strerror(status));
}

}  // namespace

// One column for each field in the set's order, with the field name doubling as caption.
QVector<TableColumn> fieldColumns(const RecordSet& rows)
{
    QVector<TableColumn> columns;
    for (const FieldDef& field : rows.fields())
        columns.push_back({field.name, field.name});
    return columns;
}

void write(const QString& path, const RecordSet& rows, const QVector<TableColumn>& columns)
{
    // Report.XLSX gives a workbook too; any other ending, or none, gives CSV.
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        writeXlsx(path, rows, columns, fieldsOf(rows, columns));
    else
        writeCsv(path, rows, columns, fieldsOf(rows, columns));
}

// Writes a workbook whatever the path ends in, for names that do not carry .xlsx.
void writeWorkbook(const QString& path, const RecordSet& rows, const QVector<TableColumn>& columns)
{
    writeXlsx(path, rows, columns, fieldsOf(rows, columns));
}

}  // namespace orvane::TableFile
