/*
 * Turns the first sheet of a zip package into a rectangular table of text. The workbook part
 * yields a relation id, the relations part turns that into the sheet's part name, and the shared
 * strings are loaded for the cells that refer to them by index. Cells are collected sparsely by
 * row and column, then padded to a common width, with the lowest filled row as headers. Problems
 * with the package or its XML end in a WorkbookError.
 */
#include "exports/XlsxReader.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <map>
#include <memory>

namespace orvane {

namespace {

// Discarding closes the archive without writing anything back, which suits one opened read-only.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ZipCloser>;

QString unreadable(const QString& path, const QString& why)
{
    return QStringLiteral("อ่านไฟล์ Excel ไม่ได้ (%1): %2").arg(path, why);
}

Archive openArchive(const QString& path)
{
    int code = 0;
    // A failed open leaves no archive to ask for the reason, so it comes back in `code`. The text
    // is copied into a QString before zip_error_fini releases the error object that owns it.
    zip_t* raw = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!raw) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw WorkbookError(unreadable(path, why));
    }
    return Archive(raw);
}

// The part's bytes; empty when absent and optional.
QByteArray readPart(zip_t* archive, const QString& path, const QString& part, bool optional = false)
{
    const QByteArray name = part.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name.constData(), 0, &stat) != 0) {
        if (optional)
            return {};
        throw WorkbookError(unreadable(path, QStringLiteral("ไม่มีส่วน %1 ในไฟล์").arg(part)));
    }
    // The entry is opened by the index the lookup just found. A failed open gives a null pointer,
    // for which unique_ptr does not call zip_fclose.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive, stat.index, 0),
                                                           zip_fclose);
    // The buffer can start uninitialised because a read that does not fill it completely is
    // rejected.
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    if (!file || zip_fread(file.get(), bytes.data(), stat.size) != zip_int64_t(stat.size))
        throw WorkbookError(unreadable(path, QStringLiteral("อ่านส่วน %1 ไม่ได้").arg(part)));
    return bytes;
}

// QXmlStreamReader::atEnd() is also true after a parse error, so the reading loops just stop
// there. Calling this after a loop is what tells a malformed part from one read to its end.
void checkXml(const QXmlStreamReader& xml, const QString& path, const QString& part)
{
    if (xml.hasError())
        throw WorkbookError(unreadable(path, QStringLiteral("%1 บรรทัด %2 คอลัมน์ %3: %4")
                                                 .arg(part)
                                                 .arg(xml.lineNumber())
                                                 .arg(xml.columnNumber())
                                                 .arg(xml.errorString())));
}

// The part name of the first sheet, from the workbook and its relations.
QString firstSheetPart(zip_t* archive, const QString& path)
{
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    QXmlStreamReader workbook(readPart(archive, path, workbookPart));
    QString relation;
    while (relation.isEmpty() && !workbook.atEnd()) {
        workbook.readNext();
        // name() leaves out the namespace prefix, so "id" matches the r:id attribute but not
        // sheetId. The loop ends at the first sheet that has one.
        if (workbook.isStartElement() && workbook.name() == u"sheet") {
            for (const QXmlStreamAttribute& a : workbook.attributes())
                if (a.name() == u"id")
                    relation = a.value().toString();
        }
    }
    checkXml(workbook, path, workbookPart);
    if (relation.isEmpty())
        throw WorkbookError(unreadable(path, QStringLiteral("ไม่มีแผ่นงานในไฟล์")));

    const QString relsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
    QXmlStreamReader rels(readPart(archive, path, relsPart));
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == u"Relationship" &&
            rels.attributes().value(QLatin1String("Id")) == relation) {
            const QString target = rels.attributes().value(QLatin1String("Target")).toString();
            // A leading slash means a path from the package root, and zip entry names carry none;
            // other targets are relative to xl/. Both "/xl/worksheets/sheet1.xml" and
            // "worksheets/sheet1.xml" become "xl/worksheets/sheet1.xml".
            return target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    }
    // Reached only when no relation matched; malformed XML is reported ahead of the missing sheet.
    checkXml(rels, path, relsPart);
    throw WorkbookError(unreadable(path, QStringLiteral("ไม่พบแผ่นงาน %1").arg(relation)));
}

// The text of the element the reader stands on, its <t> pieces joined
// (phonetic runs left out).
QString stringItem(QXmlStreamReader& xml)
{
    QString text;
    int phonetic = 0;
    // Copied because name() changes as the reader moves on. Taking the name from the start element
    // lets the same loop serve both <si> and <is>.
    const QString end = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"rPh")
            ++phonetic;
        else if (xml.isEndElement() && xml.name() == u"rPh")
            --phonetic;
        else if (xml.isStartElement() && xml.name() == u"t" && phonetic == 0)
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

QStringList sharedStrings(zip_t* archive, const QString& path)
{
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    const QByteArray bytes = readPart(archive, path, part, true);
    QStringList strings;
    if (bytes.isEmpty())
        return strings;  // a workbook without text cells has none
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        // Empty items are added too, since cells refer to these strings by position and a skipped
        // one would shift all that follow.
        if (xml.isStartElement() && xml.name() == u"si")
            strings << stringItem(xml);
    }
    checkXml(xml, path, part);
    return strings;
}

// "BC12" -> 54 (0-based column); -1 without letters.
int columnOf(QStringView reference)
{
    int column = 0;
    int letters = 0;
    for (QChar c : reference) {
        if (!c.isLetter())
            break;
        // Letters act as base-26 digits with A as 1: for "BC", B gives 2, then C gives 2 * 26 + 3
        // = 55, and the final subtraction makes it 54.
        column = column * 26 + (c.toUpper().unicode() - 'A' + 1);
        ++letters;
    }
    return letters ? column - 1 : -1;
}

// Only whole numbers below 1e18 in size are rewritten, which keeps the cast inside the range of
// qint64: "5.0" becomes "5", while "2.50" stays as written. Text that does not parse, the empty
// string included, is returned unchanged.
QString numberText(const QString& written)
{
    bool ok = false;
    const double value = written.toDouble(&ok);
    if (ok && std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e18)
        return QString::number(qint64(value));
    return written;
}

QString cellText(const QString& type, const QString& value, const QStringList& shared)
{
    // The value of such a cell is an index into the shared strings; one outside the list gives
    // empty text.
    if (type == u"s") {
        const int index = value.toInt();
        return index >= 0 && index < shared.size() ? shared[index] : QString();
    }
    if (type == u"b")
        return value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type.isEmpty() || type == u"n")
        return numberText(value);
    return value;  // str, e, d
}

// Rows of the sheet by row number, each as column -> text.
std::map<int, QHash<int, QString>> sheetCells(zip_t* archive, const QString& path, const QString& part,
                                              const QStringList& shared)
{
    QXmlStreamReader xml(readPart(archive, path, part));
    std::map<int, QHash<int, QString>> cells;
    int row = 0;
    int column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            const QStringView r = xml.attributes().value(QLatin1String("r"));
            // The r attribute is optional: a row without it follows the previous one, so the first
            // such row is 1.
            row = r.isEmpty() ? row + 1 : r.toInt();
            column = 0;
        } else if (xml.name() == u"c") {
            const QStringView reference = xml.attributes().value(QLatin1String("r"));
            const int at = columnOf(reference);
            // A cell without a reference takes the column after the previous cell: following B1 it
            // lands in column 2, which is C.
            column = at >= 0 ? at : column;
            const QString type = xml.attributes().value(QLatin1String("t")).toString();
            QString value;
            // Consumes everything up to the closing tag of the cell. Text in other children, such
            // as a formula, is passed over.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"v")
                    value = xml.readElementText();
                else if (xml.isStartElement() && xml.name() == u"is")
                    value = stringItem(xml);
                else if (xml.isEndElement() && xml.name() == u"c")
                    break;
            }
            const QString text = cellText(type, value, shared);
            // Empty text is not stored, so a row of blank cells gets no entry at all. That is how
            // blank rows drop out and how the header becomes the first row with content.
            if (!text.isEmpty())
                cells[row].insert(column, text);
            ++column;
        }
    }
    checkXml(xml, path, part);
    return cells;
}

}  // namespace

SheetRows readFirstSheet(const QString& path)
{
    const Archive archive = openArchive(path);
    const QString part = firstSheetPart(archive.get(), path);
    const auto cells = sheetCells(archive.get(), path, part, sharedStrings(archive.get(), path));

    SheetRows sheet;
    // The map is ordered by row number, so begin() is the topmost filled row.
    const auto header = cells.begin();
    int width = 0;
    for (const auto& [row, values] : cells)
        for (auto it = values.begin(); it != values.end(); ++it)
            width = std::max(width, it.key() + 1);
    for (int c = 0; c < width; ++c) {
        // With names only in A and C and data reaching D, the headers come out as A's name, "F2",
        // C's name and "F4".
        const QString name = header != cells.end() ? header->second.value(c).trimmed() : QString();
        sheet.headers << (name.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : name);
    }
    for (const auto& [row, values] : cells) {
        // An empty sheet makes `header` the end iterator, but then this loop has no rows and it is
        // not dereferenced.
        if (row == header->first)
            continue;
        QStringList line;
        for (int c = 0; c < width; ++c)
            line << values.value(c);
        sheet.rows.push_back(line);
    }
    return sheet;
}

}  // namespace orvane
