/*
 * Turns a record set into a one-sheet workbook with libxlsxwriter. A caller first gets a column
 * list, from the fields or from a grid, may change it, and passes it to write(). There each column
 * is resolved to a field index, and the field's type decides the kind of cell. The library puts
 * the file together when the workbook is closed, so the result of that close decides whether the
 * export succeeded.
 */
#include "core/ui/XlsxExport.h"

#include "core/data/RecordSet.h"
#include "core/ui/GridModel.h"

#include <QDateTime>
#include <QFile>

#include <xlsxwriter.h>

#include <memory>
#include <stdexcept>

namespace orvane::XlsxExport {

namespace {

// Frees the workbook when an exception leaves write() early; the normal path closes it by hand to
// get the status.
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

// Whole seconds only; milliseconds are dropped.
lxw_datetime toExcel(const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
}

}  // namespace

QVector<XlsxColumn> fieldColumns(const RecordSet& rows)
{
    QVector<XlsxColumn> columns;
    for (const FieldDef& field : rows.fields())
        columns.push_back({field.name, field.name});
    return columns;
}

// Row-number and computed columns are left out along with hidden ones; the rest keep the grid's
// order.
QVector<XlsxColumn> gridColumns(const GridModel& grid)
{
    QVector<XlsxColumn> columns;
    for (const GridColumn& column : grid.columns()) {
        if (column.kind != GridColumn::Kind::RowNumber && column.kind != GridColumn::Kind::Computed &&
            !column.isHidden)
            columns.push_back({column.caption, column.fieldName});
    }
    return columns;
}

void write(const QString& path, const RecordSet& rows, const QVector<XlsxColumn>& columns)
{
    // Resolved before the workbook is created, so an unknown field name throws before any output
    // is begun. fields[c] belongs to columns[c] from here on.
    std::vector<int> fields;
    for (const XlsxColumn& column : columns)
        fields.push_back(rows.requireField(column.fieldName));

    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook* raw = workbook_new(fileName.constData());
    if (!raw)
        throw std::runtime_error("cannot create " + path.toStdString());
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(raw);
    lxw_worksheet* sheet = workbook_add_worksheet(raw, nullptr);
    lxw_format* header = workbook_add_format(raw);
    format_set_bold(header);
    lxw_format* dateFormat = workbook_add_format(raw);
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(raw);
    format_set_num_format(dateTimeFormat, "dd/mm/yyyy hh:mm:ss");

    // The header takes sheet row 0, so record r goes to row r + 1.
    for (int c = 0; c < columns.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), columns[c].header.toUtf8().constData(), header);
    for (int r = 0; r < rows.rowCount(); ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = 0; c < columns.size(); ++c) {
            const lxw_col_t col = lxw_col_t(c);
            const QVariant value = rows.valueAt(r, fields[c]);
            // Skipping the write is what leaves a null's cell empty; otherwise it would become 0
            // or an empty text.
            if (!value.isValid())
                continue;
            const FieldType type = rows.field(fields[c]).type;
            if (isIntegerType(type) || type == FieldType::Double || type == FieldType::Decimal) {
                // The value type is checked as well as the field type: a date field whose value is
                // not held as a QDate falls through to the text branch.
                worksheet_write_number(sheet, row, col, value.toDouble(), nullptr);
            } else if (type == FieldType::Date && value.typeId() == QMetaType::QDate) {
                lxw_datetime when = toExcel(QDateTime(value.toDate(), QTime(0, 0)));
                worksheet_write_datetime(sheet, row, col, &when, dateFormat);
            } else if (type == FieldType::DateTime && value.typeId() == QMetaType::QDateTime) {
                lxw_datetime when = toExcel(value.toDateTime());
                worksheet_write_datetime(sheet, row, col, &when, dateTimeFormat);
            } else if (type == FieldType::Binary) {
                // Binary fields keep their column and header, but their cells stay empty.
                continue;
            } else {
                worksheet_write_string(sheet, row, col, value.toString().toUtf8().constData(), nullptr);
            }
        }
    }
    // workbook_close() also frees the workbook, so the pointer gives it up first; otherwise
    // WorkbookCloser would close it a second time.
    const lxw_error status = workbook_close(workbook.release());
    if (status != LXW_NO_ERROR)
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + lxw_strerror(status));
}

}  // namespace orvane::XlsxExport
