#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

namespace orvane::reports {

// The working files that printing and the designer leave in the user's
// temporary folder for each other and for GetUserParameter. Text files hold
// Windows-874 bytes, as the columns do. Writing never throws: a file that
// cannot be written keeps what it held.
namespace WorkingFiles {

inline const QString kTemplate = QStringLiteral("HDC-Report.RTM");
inline const QString kSql = QStringLiteral("HDC-Report.SQL");
inline const QString kEditorSql = QStringLiteral("HDC-Report.sql");  // the designer's SQL text
inline const QString kScript = QStringLiteral("HDC-Script.PAS");
inline const QString kForm = QStringLiteral("HDC-Script.DFM");
inline const QString kValues = QStringLiteral("HDC-param.txt");

void write(const QString& path, const QByteArray& bytes);
void writeText(const QString& path, const QString& text);
// The values, one per line; the earlier file goes first, so that a failed
// write never leaves another print's values to be read.
void writeValues(const QDir& folder, const QStringList& values);
// Line `index` (from 0) of the values file; "" when there is no such file
// or line.
QString value(const QDir& folder, int index);

}  // namespace WorkingFiles

}  // namespace orvane::reports
