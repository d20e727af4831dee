#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <stdexcept>

namespace orvane {

// A workbook that cannot be read: not a zip package, a part missing or not
// well-formed XML. The message says which file and which part, in Thai for
// the user.
class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {}
    QString message() const { return message_; }

private:
    QString message_;
};

// The first sheet of a workbook: the names of its header row (its first row
// that is not blank) and the text of every later row that is not blank, as many cells as the
// header has names (a row reaching further adds the names "F<n>", 1-based,
// as does an empty header cell).
struct SheetRows {
    QStringList headers;
    QVector<QStringList> rows;
};

// Reads an Office Open XML workbook (.xlsx). Cells give their text: shared
// and inline strings as written, numbers as written except that whole
// numbers lose any exponent ("1.1037E+12" -> "1103700000000", as an
// identification number typed as a number must read), booleans "TRUE" or
// "FALSE", errors as their code. Throws WorkbookError.
SheetRows readFirstSheet(const QString& path);

}  // namespace orvane
