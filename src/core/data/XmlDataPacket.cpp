/*
 * Converts record sets and change logs to and from an XML packet. Writing streams straight into a
 * byte array: the Writer constructor emits the field definitions and opens the row section, row()
 * adds one element per call, and finish() closes what is still open. Reading goes through Parser,
 * which turns the text into fields and typed cells before the callers walk the rows and interpret
 * their states. Both directions derive attribute names with the same function, and a modified row
 * travels as two adjacent rows, so row order carries meaning.
 */
#include "core/data/XmlDataPacket.h"

#include "core/data/CellValue.h"
#include "core/data/PacketChanges.h"
#include "core/data/RecordSetLoader.h"

#include <QLocale>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <charconv>

namespace orvane::XmlDataPacket {

namespace {

// The values are single bits. The readers test Deleted, Modified and Inserted with & but Original
// by equality, so a state of 9 counts as modified, not as original.
enum RowState { Unchanged = 0, Original = 1, Deleted = 2, Inserted = 4, Modified = 8 };
constexpr int kInKey = 4;         // PROVFLAGS bit of a key field
// A key field is written as 3 | 4 = 7, another field as 3; reading looks at the key bit alone.
constexpr int kDefaultFlags = 3;  // in update, in where

// One row per type: the MIDAS type name and subtype written for it.
struct TypeName {
    FieldType type;
    const char* name;
    const char* subtype;
};
// Serves both directions: writing searches by type, reading by name. The two bin.hex rows share a
// name, so reading settles those by subtype before it searches here. A type without a row would be
// written with no fieldtype, which reading rejects.
constexpr TypeName kTypeNames[] = {
    {FieldType::Int8, "i1", nullptr},           {FieldType::Int16, "i2", nullptr},
    {FieldType::Int32, "i4", nullptr},          {FieldType::Int64, "i8", nullptr},
    {FieldType::UInt8, "ui1", nullptr},         {FieldType::UInt16, "ui2", nullptr},
    {FieldType::UInt32, "ui4", nullptr},        {FieldType::UInt64, "ui8", nullptr},
    {FieldType::Double, "r8", nullptr},         {FieldType::Decimal, "fixed", nullptr},
    {FieldType::String, "string.uni", nullptr}, {FieldType::Text, "bin.hex", "WideText"},
    {FieldType::Date, "date", nullptr},         {FieldType::Time, "time", nullptr},
    {FieldType::DateTime, "dateTime", nullptr}, {FieldType::Boolean, "boolean", nullptr},
    {FieldType::Binary, "bin.hex", "Binary"},
};

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// Marks are accepted after the first character, so Thai names with vowel signs and tone marks
// pass. A colon is refused, since a namespace-aware reader takes what precedes it for a prefix.
bool isXmlName(const QString& name)
{
    if (name.isEmpty() || !isNameStart(name[0]))
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c.isMark() || c == u'_' || c == u'-' || c == u'.'))
            return false;
    }
    return true;
}

// ROW attribute names: the field name where it is a usable, unique XML name,
// else "_f" and the field's position.
QStringList rowAttributeNames(const std::vector<FieldDef>& fields)
{
    QStringList names;
    // Seeded with the state attribute, so that a field called RowState gets a generated name and
    // is not mistaken for the row's state.
    QSet<QString> used = {QStringLiteral("RowState")};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        QString name = fields[i].name;
        // A name that already starts with _f is replaced as well, so it cannot collide with a
        // generated one: fields "a b" and "_f0" become _f0 and _f1.
        if (!isXmlName(name) || used.contains(name) || name.startsWith(u"_f"))
            name = QStringLiteral("_f%1").arg(i);
        used.insert(name);
        names << name;
    }
    return names;
}

// XML 1.0 cannot carry most control characters; the writer would drop them.
bool xmlCanCarry(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            return false;
    }
    return true;
}

// Formats microseconds as hh:mm:ss with three or six fraction digits and no separator before them,
// the form parseClock expects: 3723004000 gives 01:02:03004 and 3723004005 gives 01:02:03004005.
QString clockText(qint64 microseconds, bool twoDigitHours)
{
    const bool negative = microseconds < 0;
    // Negated in unsigned arithmetic: the most negative value has no positive twin.
    const quint64 v = negative ? quint64(0) - quint64(microseconds) : quint64(microseconds);
    const quint64 seconds = v / 1000000;
    const int fraction = int(v % 1000000);
    // A time of day keeps its hours below 24, while a Time value may run past a day: 100 hours
    // print as 100.
    QString text = QString::asprintf("%s%02llu:%02llu:%02llu", negative ? "-" : "",
                                     twoDigitHours ? seconds / 3600 % 24 : seconds / 3600, seconds / 60 % 60,
                                     seconds % 60);
    return text + (fraction % 1000 ? QString::asprintf("%06d", fraction)
                                   : QString::asprintf("%03d", fraction / 1000));
}

// The field type decides which member of the cell holds the value: Boolean and Time share integer
// with the signed types, Decimal shares text with the strings. Parser::cell fills the same
// members, so the two switches must change together.
QString valueText(FieldType type, const CellValue& c)
{
    switch (type) {
        case FieldType::Int8:
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::Int64:
            return QString::number(c.integer);
        case FieldType::UInt8:
        case FieldType::UInt16:
        case FieldType::UInt32:
        case FieldType::UInt64:
            return QString::number(c.unsignedInteger);
        case FieldType::Double:
            return QString::number(c.real, 'g', QLocale::FloatingPointShortest);
        case FieldType::Decimal:
        case FieldType::String:
        case FieldType::Text:
            return c.text;
        case FieldType::Boolean:
            return c.integer ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case FieldType::Binary:
            // The content is Base64 although the type is called bin.hex; Parser::cell decodes it
            // the same way.
            return QString::fromLatin1(c.bytes.toBase64());
        case FieldType::Date:
            return QString::asprintf("%04d%02d%02d", c.dateTime.year, c.dateTime.month, c.dateTime.day);
        case FieldType::DateTime: {
            const DateTimeParts& d = c.dateTime;
            // Widened to 64 bits before multiplying, since a day in microseconds does not fit in
            // 32. 13:05:09 with 250000 microseconds becomes 47109250000, written after the T as
            // 13:05:09250.
            const qint64 clock = ((qint64(d.hour) * 60 + d.minute) * 60 + d.second) * 1000000 + d.microsecond;
            return QString::asprintf("%04d%02d%02dT", d.year, d.month, d.day) + clockText(clock, true);
        }
        case FieldType::Time:
            return clockText(c.integer, false);
    }
    return {};
}

// Keeps a reference to the field list and writes into the caller's byte array, so both must
// outlive it. Call row() any number of times after construction, then finish() once; before that
// the document is incomplete.
class Writer {
public:
    Writer(QByteArray& out, const std::vector<FieldDef>& fields)
        : xml_(&out), fields_(fields), names_(rowAttributeNames(fields))
    {
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(1);
        xml_.writeStartDocument();
        xml_.writeStartElement(QStringLiteral("DATAPACKET"));
        xml_.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
        xml_.writeStartElement(QStringLiteral("METADATA"));
        xml_.writeStartElement(QStringLiteral("FIELDS"));
        for (std::size_t i = 0; i < fields.size(); ++i)
            writeField(fields[i], names_[qsizetype(i)]);
        // Closes FIELDS only, because PARAMS belongs beside it in METADATA; the next end closes
        // METADATA. DATAPACKET and ROWDATA stay open for the rows.
        xml_.writeEndElement();
        xml_.writeEmptyElement(QStringLiteral("PARAMS"));
        xml_.writeEndElement();
        xml_.writeStartElement(QStringLiteral("ROWDATA"));
    }

    // A list shorter than the fields is allowed: the missing tail is handed on as invalid
    // QVariants instead of being read past its end. An exception here leaves the output
    // unfinished.
    void row(const std::vector<QVariant>& values, int state)
    {
        // An empty element takes attributes until the next element starts, and the stream writer
        // closes it by itself.
        xml_.writeEmptyElement(QStringLiteral("ROW"));
        // Unchanged rows carry no state; on reading, toInt() of the absent attribute gives 0,
        // which is Unchanged again.
        if (state != Unchanged)
            xml_.writeAttribute(QStringLiteral("RowState"), QString::number(state));
        for (std::size_t f = 0; f < fields_.size(); ++f) {
            const CellValue c = toCell(fields_[f], f < values.size() ? values[f] : QVariant());
            if (c.null)
                continue;
            if (isTextType(fields_[f].type) && !xmlCanCarry(c.text))
                throw PacketError("Field " + fields_[f].name.toStdString() +
                                  " holds a control character that an XML data packet cannot carry");
            xml_.writeAttribute(names_[qsizetype(f)], valueText(fields_[f].type, c));
        }
    }

    void finish()
    {
        // Ends ROWDATA, then DATAPACKET.
        xml_.writeEndElement();
        xml_.writeEndElement();
        xml_.writeEndDocument();
    }

private:
    void writeField(const FieldDef& f, const QString& rowName)
    {
        xml_.writeEmptyElement(QStringLiteral("FIELD"));
        xml_.writeAttribute(QStringLiteral("attrname"), f.name);
        // Needed only when the field was renamed for the rows; without it the reader works the
        // name out with rowAttributeNames.
        if (rowName != f.name)
            xml_.writeAttribute(QStringLiteral("rowattr"), rowName);
        for (const TypeName& t : kTypeNames) {
            if (t.type != f.type)
                continue;
            xml_.writeAttribute(QStringLiteral("fieldtype"), QString::fromLatin1(t.name));
            if (t.subtype)
                xml_.writeAttribute(QStringLiteral("SUBTYPE"), QString::fromLatin1(t.subtype));
        }
        // String widths are written doubled, two bytes per UTF-16 unit: a size of 7 becomes 14 and
        // is halved again on reading. Other types write their size as it is.
        if (f.type == FieldType::String)
            xml_.writeAttribute(QStringLiteral("WIDTH"), QString::number(qint64(f.size) * 2));
        else if (f.size)
            xml_.writeAttribute(QStringLiteral("WIDTH"), QString::number(f.size));
        // This attribute and the next two are left out at their defaults, and the reader takes the
        // same defaults from their absence: scale 0, nullable, no auto-increment.
        if (f.scale)
            xml_.writeAttribute(QStringLiteral("DECIMALS"), QString::number(f.scale));
        if (!f.nullable)
            xml_.writeAttribute(QStringLiteral("required"), QStringLiteral("true"));
        if (f.autoIncrement)
            xml_.writeAttribute(QStringLiteral("autoinc"), QStringLiteral("true"));
        xml_.writeAttribute(QStringLiteral("PROVFLAGS"),
                            QString::number(kDefaultFlags | (f.key ? kInKey : 0)));
        // The dot is written even when one half is empty, because the reader ignores an origin
        // without a dot.
        if (!f.originTable.isEmpty() || !f.originColumn.isEmpty())
            xml_.writeAttribute(QStringLiteral("ORIGIN"), f.originTable + u'.' + f.originColumn);
    }

    QXmlStreamWriter xml_;
    const std::vector<FieldDef>& fields_;
    QStringList names_;
};

// --- reading

struct ParsedRow {
    int state = Unchanged;
    // One cell per field, in field order; a field whose attribute was absent keeps a
    // default-constructed cell.
    std::vector<CellValue> cells;
};

struct Parsed {
    std::vector<FieldDef> fields;
    std::vector<ParsedRow> rows;
};

// Reads one packet from start to end, so parse() can be called once per object. The callers keep
// the parser afterwards to raise errors about row states through fail().
class Parser {
public:
    explicit Parser(const QByteArray& xml) : xml_(xml) {}

    // The field definitions must come before the rows, because each cell is converted by its
    // field's type as it is read. Elements with other names are stepped over at each level.
    Parsed parse()
    {
        Parsed out;
        expectElement(u"DATAPACKET");
        bool sawFields = false;
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"METADATA") {
                while (xml_.readNextStartElement()) {
                    if (xml_.name() == u"FIELDS") {
                        readFields(out.fields);
                        sawFields = true;
                    } else {
                        xml_.skipCurrentElement();
                    }
                }
            } else if (xml_.name() == u"ROWDATA") {
                if (!sawFields)
                    fail(QStringLiteral("ROWDATA before the field definitions"));
                readRows(out);
            } else {
                xml_.skipCurrentElement();
            }
        }
        // readNextStartElement() returns false both at an end tag and on a syntax error, so the
        // loops can end early. Checking the stream first reports broken XML as such and not as
        // missing FIELDS.
        checkStream();
        if (!sawFields)
            fail(QStringLiteral("no FIELDS in METADATA"));
        return out;
    }

    // Reports the stream's current position, which after parse() is where reading stopped.
    [[noreturn]] void fail(const QString& message) const
    {
        throw PacketError(QStringLiteral("XML data packet, line %1 column %2: %3")
                              .arg(xml_.lineNumber())
                              .arg(xml_.columnNumber())
                              .arg(message)
                              .toStdString());
    }

private:
    void checkStream()
    {
        if (xml_.hasError())
            fail(xml_.errorString());
    }

    void expectElement(QStringView name)
    {
        if (!xml_.readNextStartElement() || xml_.name() != name) {
            // A syntax error has its own message, which takes precedence over the general one
            // below.
            checkStream();
            fail(QStringLiteral("expected element %1").arg(name));
        }
    }

    void readFields(std::vector<FieldDef>& fields)
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"FIELD") {
                xml_.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes a = xml_.attributes();
            FieldDef f;
            f.name = a.value(QLatin1StringView("attrname")).toString();
            if (f.name.isEmpty())
                fail(QStringLiteral("FIELD without attrname"));
            f.type =
                fieldType(a.value(QLatin1StringView("fieldtype")), a.value(QLatin1StringView("SUBTYPE")));
            // An absent or unreadable number gives 0.
            f.size = a.value(QLatin1StringView("WIDTH")).toInt();
            // A field of type "string" also becomes a String, but its width is kept as given.
            if (a.value(QLatin1StringView("fieldtype")) == u"string.uni")
                f.size /= 2;
            f.scale = a.value(QLatin1StringView("DECIMALS")).toInt();
            f.nullable = a.value(QLatin1StringView("required")) != u"true";
            // Either form counts: the autoinc attribute, which the writer uses, or the subtype
            // Autoinc.
            f.autoIncrement = a.value(QLatin1StringView("autoinc")) == u"true" ||
                              a.value(QLatin1StringView("SUBTYPE")) == u"Autoinc";
            f.key = a.value(QLatin1StringView("PROVFLAGS")).toInt() & kInKey;
            const QString origin = a.value(QLatin1StringView("ORIGIN")).toString();
            // Splitting at the last dot keeps a dotted table part whole: "db.item.code" gives
            // table "db.item" and column "code".
            const qsizetype dot = origin.lastIndexOf(u'.');
            if (dot >= 0) {
                f.originTable = origin.left(dot);
                f.originColumn = origin.mid(dot + 1);
            }
            // An empty entry marks a field without its own row name. It is filled in after the
            // loop, since a default name depends on the position and on the fields before it.
            rowNames_ << (a.hasAttribute(QLatin1StringView("rowattr"))
                              ? a.value(QLatin1StringView("rowattr")).toString()
                              : QString());
            fields.push_back(std::move(f));
            // Moves past the end of this element, so that the next call finds a sibling and not a
            // child.
            xml_.skipCurrentElement();
        }
        checkStream();
        // Computed over the complete list, as the writer does, so that a generated name such as
        // _f2 gets the same position.
        const QStringList defaults = rowAttributeNames(fields);
        for (qsizetype i = 0; i < rowNames_.size(); ++i) {
            if (rowNames_[i].isEmpty())
                rowNames_[i] = defaults[i];
        }
    }

    // Names the writer does not use come first: string, fixedFMT and SQLdateTime are read as the
    // types it writes as string.uni, fixed and dateTime. Matching is case-sensitive, and an
    // unknown name is an error.
    FieldType fieldType(QStringView name, QStringView subtype) const
    {
        // With another subtype, or none, the field is Binary.
        if (name == u"bin.hex")
            return subtype == u"Text" || subtype == u"WideText" ? FieldType::Text : FieldType::Binary;
        if (name == u"string")
            return FieldType::String;
        if (name == u"fixedFMT")
            return FieldType::Decimal;
        if (name == u"SQLdateTime")
            return FieldType::DateTime;
        for (const TypeName& t : kTypeNames) {
            if (name == QLatin1StringView(t.name))
                return t.type;
        }
        fail(QStringLiteral("unknown fieldtype \"%1\"").arg(name));
    }

    void readRows(Parsed& out)
    {
        const std::vector<FieldDef>& fields = out.fields;
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"ROW") {
                xml_.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes a = xml_.attributes();
            ParsedRow row;
            row.state = a.value(QLatin1StringView("RowState")).toInt();
            row.cells.resize(fields.size());
            for (std::size_t f = 0; f < fields.size(); ++f) {
                const QString name = rowNames_[qsizetype(f)];
                // Testing for presence keeps a null apart from an empty string. Attributes that
                // match no field are ignored.
                if (a.hasAttribute(name))
                    row.cells[f] = cell(fields[f], a.value(name));
            }
            out.rows.push_back(std::move(row));
            xml_.skipCurrentElement();
        }
        checkStream();
    }

    // Each case that can fail reports through ok, so one error at the end names the text, the type
    // and the field. Called only for attributes that are present, hence never null.
    CellValue cell(const FieldDef& field, QStringView text) const
    {
        CellValue c;
        c.null = false;
        bool ok = true;
        // A byte copy for the decimal, date and clock checks; text fields are taken from the
        // Unicode original.
        const std::string latin = text.toLatin1().toStdString();
        switch (field.type) {
            case FieldType::Int8:
            case FieldType::Int16:
            case FieldType::Int32:
            case FieldType::Int64:
                c.integer = text.toLongLong(&ok);
                // toLongLong checks only the 64-bit range, so 300 in an Int8 field would pass
                // without this second test.
                ok = ok && integerInRange(field.type, c.integer);
                break;
            case FieldType::UInt8:
            case FieldType::UInt16:
            case FieldType::UInt32:
            case FieldType::UInt64:
                c.unsignedInteger = text.toULongLong(&ok);
                ok = ok && unsignedInRange(field.type, c.unsignedInteger);
                break;
            case FieldType::Double:
                c.real = text.toDouble(&ok);
                break;
            case FieldType::Decimal:
                c.text = text.toString();
                // The digits stay text, so no precision is lost through a floating-point value.
                ok = isDecimalText(latin);
                break;
            case FieldType::String:
            case FieldType::Text:
                c.text = text.toString();
                break;
            case FieldType::Boolean:
                // Upper and lower case are both accepted, but 1 and 0 are not.
                ok = text.compare(u"TRUE", Qt::CaseInsensitive) == 0 ||
                     text.compare(u"FALSE", Qt::CaseInsensitive) == 0;
                c.integer = text.compare(u"TRUE", Qt::CaseInsensitive) == 0;
                break;
            case FieldType::Binary: {
                // Without the abort option, characters outside the Base64 alphabet would be
                // skipped and damaged data accepted.
                auto decoded =
                    QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
                ok = bool(decoded);
                c.bytes = *decoded;
                break;
            }
            case FieldType::Date:
                ok = parseCompactDate(latin, c.dateTime) && latin.size() == 8;
                break;
            case FieldType::DateTime:
                // The length test comes first: more than nine characters means that index 8 exists
                // and that something follows the T.
                ok = latin.size() > 9 && latin[8] == 'T' && parseCompactDate(latin.substr(0, 8), c.dateTime);
                if (ok) {
                    qint64 clock = 0;
                    // parseClock also accepts negative values and long durations, so a time of day
                    // is limited here to less than one day.
                    ok = parseClock(latin.substr(9), clock) && clock >= 0 && clock < 86400000000LL;
                    // Takes the clock apart again: 47109250000 gives hour 13, minute 785 % 60 = 5,
                    // second 47109 % 60 = 9 and 250000 microseconds.
                    c.dateTime.hour = int(clock / 3600000000LL);
                    c.dateTime.minute = int(clock / 60000000 % 60);
                    c.dateTime.second = int(clock / 1000000 % 60);
                    c.dateTime.microsecond = int(clock % 1000000);
                }
                break;
            case FieldType::Time:
                ok = parseClock(latin, c.integer);
                break;
        }
        if (!ok)
            fail(QStringLiteral("\"%1\" is not a valid %2 value for field %3")
                     .arg(text, fieldTypeName(field.type), field.name));
        return c;
    }

    // Refuses signs and spaces, which std::stoi would let through, as well as an empty string.
    static bool digitsOnly(std::string_view s)
    {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    }

    static bool parseCompactDate(std::string_view s, DateTimeParts& d)
    {
        // Must precede the conversions, because std::stoi throws on text without a number.
        // "20240229" then gives 2024, 2 and 29.
        if (s.size() != 8 || !digitsOnly(s))
            return false;
        d.year = std::stoi(std::string(s.substr(0, 4)));
        d.month = std::stoi(std::string(s.substr(4, 2)));
        d.day = std::stoi(std::string(s.substr(6, 2)));
        return validDateParts(d, false);
    }

    // "[-]hh:mm:ss" followed by 3 (milliseconds) or 6 (microseconds) digits.
    static bool parseClock(std::string_view s, qint64& microseconds)
    {
        // The last colon anchors the split: two characters of seconds follow it and the rest is
        // the fraction. "01:02:03004" goes to parseTime as "01:02:03.004". The hours may have more
        // than two digits.
        const std::size_t colon = s.rfind(':');
        // Also protects the substr below, which throws when its start lies beyond the end.
        if (colon == std::string_view::npos || s.size() < colon + 3)
            return false;
        const std::string_view fraction = s.substr(colon + 3);
        if (!fraction.empty() && !(digitsOnly(fraction) && (fraction.size() == 3 || fraction.size() == 6)))
            return false;
        std::string text(s.substr(0, colon + 3));
        if (!fraction.empty())
            text += '.' + std::string(fraction);
        return parseTime(text, microseconds);
    }

    QXmlStreamReader xml_;
    // The row attribute name of each field, in field order; readFields fills it and readRows
    // depends on it.
    QStringList rowNames_;
};

}  // namespace

// Deletions come from the change log, then the set's rows follow in order with their states.
QByteArray write(const RecordSet& set)
{
    QByteArray out;
    Writer w(out, set.fields());
    const ChangeLog log = set.changeLog();
    for (const Change& c : log.changes()) {
        if (c.kind == ChangeKind::Delete)
            w.row(c.original, Deleted);
    }
    // One buffer for the whole loop; each field is overwritten per row, so no value carries over.
    std::vector<QVariant> values(std::size_t(set.fieldCount()));
    for (int row = 0; row < set.rowCount(); ++row) {
        const int change = set.rowChange(row);
        // The original must directly precede the modified row, because the readers pair the two by
        // adjacency.
        if (change == int(ChangeKind::Modify))
            w.row(set.originalValues(row), Original);
        for (int f = 0; f < set.fieldCount(); ++f)
            values[std::size_t(f)] = set.valueAt(row, f);
        w.row(values, change == int(ChangeKind::Insert)   ? Inserted
                      : change == int(ChangeKind::Modify) ? Modified
                                                          : Unchanged);
    }
    w.finish();
    return out;
}

// Rows that are current go into the set; deleted and original ones are only collected as changes.
// The changes are applied after loading, since they refer to rows by index.
RecordSet read(const QByteArray& xml)
{
    Parser parser(xml);
    const Parsed parsed = parser.parse();
    RecordSet set(parsed.fields);
    PacketChanges changes;
    // Points into parsed.rows, which does not change during the loop. Non-null means that an
    // original row still waits for its modified one.
    const std::vector<CellValue>* original = nullptr;
    {
        set.reserveRows(int(parsed.rows.size()));
        // The inner scope ends the loader's life before restoreTo() works on the set.
        RecordSet::Loader load(set);
        // Counts loaded rows only. States 2, 0, 1, 8, 4 load three rows: the unchanged one at 0,
        // the modified one at 1 and the inserted one at 2.
        int index = 0;
        for (const ParsedRow& row : parsed.rows) {
            // Tested before the other states, so that a row coming between the two halves of a
            // pair is an error.
            if (original && !(row.state & Modified))
                parser.fail(
                    QStringLiteral("an original row (RowState 1) is not followed by its modified row"));
            if (row.state & Deleted) {
                changes.deleted.push_back(fromCells(parsed.fields, row.cells));
                continue;
            }
            if (row.state == Original) {
                original = &row.cells;
                continue;
            }
            if (row.state & Modified) {
                if (!original)
                    parser.fail(QStringLiteral("a modified row (RowState 8) without its original row"));
                changes.modified.emplace_back(index, fromCells(parsed.fields, *original));
                original = nullptr;
            } else if (row.state & Inserted) {
                changes.inserted.push_back(index);
            }
            for (std::size_t f = 0; f < row.cells.size(); ++f)
                load.setCell(int(f), row.cells[f]);
            load.endRow();
            ++index;
        }
        // Catches an original row at the very end, where no later row can reveal it.
        if (original)
            parser.fail(QStringLiteral("an original row (RowState 1) is not followed by its modified row"));
    }
    changes.restoreTo(set);
    set.first();
    return set;
}

// Keeps the log's own order, whereas write() puts deletions first. A deletion has only original
// values, an insertion only current ones, and a modification needs both rows, original first.
QByteArray writeChangeLog(const ChangeLog& log)
{
    QByteArray out;
    Writer w(out, log.fields());
    for (const Change& c : log.changes()) {
        switch (c.kind) {
            case ChangeKind::Delete:
                w.row(c.original, Deleted);
                break;
            case ChangeKind::Insert:
                w.row(c.current, Inserted);
                break;
            case ChangeKind::Modify:
                w.row(c.original, Original);
                w.row(c.current, Modified);
                break;
        }
    }
    w.finish();
    return out;
}

// Pairs rows by the same rules as read(), but stores each change with its values instead of a row
// index. States 0, 1, 8, 4 give two entries, a modification and an insertion.
ChangeLog readChangeLog(const QByteArray& xml)
{
    Parser parser(xml);
    const Parsed parsed = parser.parse();
    ChangeLog log(parsed.fields);
    const std::vector<CellValue>* original = nullptr;
    for (const ParsedRow& row : parsed.rows) {
        if (original && !(row.state & Modified))
            parser.fail(QStringLiteral("an original row (RowState 1) is not followed by its modified row"));
        // The order of the branches matters when several bits are set: Deleted wins over Modified,
        // and Modified over Inserted.
        if (row.state & Deleted) {
            log.add(Change{ChangeKind::Delete, fromCells(parsed.fields, row.cells), {}});
        } else if (row.state == Original) {
            original = &row.cells;
        } else if (row.state & Modified) {
            if (!original)
                parser.fail(QStringLiteral("a modified row (RowState 8) without its original row"));
            log.add(Change{ChangeKind::Modify, fromCells(parsed.fields, *original),
                           fromCells(parsed.fields, row.cells)});
            // Ends the pair; otherwise the next row would be taken for a missing modified row.
            original = nullptr;
        } else if (row.state & Inserted) {
            log.add(Change{ChangeKind::Insert, {}, fromCells(parsed.fields, row.cells)});
        }
    }
    if (original)
        parser.fail(QStringLiteral("an original row (RowState 1) is not followed by its modified row"));
    return log;
}

}  // namespace orvane::XmlDataPacket
