/*
 * Replaces marked stretches of a report's SQL with the user's values. A value inside a quoted text
 * becomes part of a bound parameter, while one outside quotes must be a number or list of numbers
 * and is written into the statement. bind first checks the ranges against the text and each other,
 * then sorts them into these two cases, and finally rebuilds the statement from left to right, so
 * that the parameters come out in the order of their question marks.
 */
#include "reports/ParameterBinding.h"

#include "core/db/SqlScanner.h"
#include "core/util/UserError.h"
#include "reports/ReportError.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>

namespace orvane::reports {

// %1 is the parameter's number counted from 1, %2 the SQL text it replaces and %3 the value given.
const QString ParameterBinding::kNotANumber =
    QStringLiteral("ค่าของพารามิเตอร์ที่ %1 (ตำแหน่ง \"%2\" ในคำสั่ง SQL) ต้องเป็นตัวเลข หรือตัวเลขหลายตัวคั่นด้วยจุลภาค: %3");

namespace {

// A quoted span of the text: [open, close], both quote characters included.
struct Span {
    qsizetype open;
    qsizetype close;
    QChar quote;
};

// The quoted pieces of the text, read as MySQL reads them (comments skipped).
std::vector<Span> quotedSpans(const QString& s)
{
    std::vector<Span> spans;
    for (const SqlPiece& piece : scanSql(s)) {
        // piece.end is exclusive, hence the -1 to land on the closing quote.
        if (piece.kind == SqlPiece::Kind::Literal || piece.kind == SqlPiece::Kind::QuotedName)
            spans.push_back({piece.start, piece.end - 1, piece.quote});
    }
    return spans;
}

// The text a literal stands for, as the server reads it after the statement
// text's conversions (" to ', ^^ to ").
QString literalText(const QString& inner, QChar quote)
{
    QString out;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        // A backslash takes the next character with it, so an escaped quote or caret skips the
        // rules below. Apart from n, t and 0, the character stands for itself.
        if (c == '\\' && i + 1 < inner.size()) {
            const QChar n = inner[++i];
            out += n == 'n' ? QChar('\n') : n == 't' ? QChar('\t') : n == '0' ? QChar(0) : n;
        } else if (c == quote && i + 1 < inner.size() && inner[i + 1] == quote) {
            // A doubled quote is one quote character, and it comes out as ' even in a "-quoted
            // text, because the statement's " are turned into '.
            out += QChar('\'');
            ++i;
        } else if (c == '^' && i + 1 < inner.size() && inner[i + 1] == '^') {
            out += QChar('"');
            ++i;
        } else if (c == '"' && quote == '\'') {
            out += QChar('\'');  // the statement text turns every " into '
        } else {
            out += c;
        }
    }
    return out;
}

bool isPlainNumber(const QString& v)
{
    // Takes an optional minus, digits and an optional fraction; "+5", ".5" and "1e3" are refused.
    // What matches can stand in SQL as it is.
    static const QRegularExpression number(QStringLiteral(R"(^-?\d{1,30}(\.\d{1,30})?$)"));
    return number.match(v).hasMatch();
}

// "1, 2,3" -> "1,2,3"; nullopt unless every comma-separated item is a plain number.
std::optional<QString> numberList(const QString& v)
{
    QStringList items = v.split(u',');
    // An empty item is no number, so "1,,2", a trailing comma and an empty text all give nullopt.
    for (QString& item : items) {
        item = item.trimmed();
        if (!isPlainNumber(item))
            return std::nullopt;
    }
    return items.join(u',');
}

struct Placed {
    qsizetype start;
    qsizetype end;  // exclusive
    QString text;   // what replaces [start, end)
    QVariant param;
    bool bound;
};

}  // namespace

// Traced on a='x' and b=5, with x and 5 marked and the values O'K and 7: the result is a=? and
// b=7, with O'K as the one parameter. The apostrophe needs no escaping, since the value never
// enters the SQL text.
BoundStatement ParameterBinding::bind(const QString& sqltext, const std::vector<ParameterEntry>& entries,
                                      const QStringList& values)
{
    QString sql = sqltext;
    // Comes before any position is used: the entries' offsets are applied to text in which a line
    // break is one character.
    sql.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const std::vector<Span> spans = quotedSpans(sql);

    struct Range {
        qsizetype start;
        qsizetype end;
        QString value;
        int entry;
    };
    std::vector<Range> ranges;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const qsizetype start = entries[i].start();
        const qsizetype end = start + entries[i].length();
        // Guards the later mid() calls, which would quietly shorten a range that runs past the
        // end.
        if (start < 0 || entries[i].length() < 0 || end > sql.size()) {
            throw ReportError(QStringLiteral("Parameter %1 (%2) lies outside the report's SQL")
                                  .arg(i + 1)
                                  .arg(entries[i].position)
                                  .toStdString());
        }
        // A missing value counts as empty. The entry number is kept because sorting loses the
        // original order that error messages refer to.
        ranges.push_back(
            {start, end, i < std::size_t(values.size()) ? values[int(i)] : QString(), int(i) + 1});
    }
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    for (std::size_t i = 1; i < ranges.size(); ++i) {
        // Comparing neighbours is enough after the sort. Ranges that merely touch, one ending
        // where the next starts, are allowed.
        if (ranges[i].start < ranges[i - 1].end) {
            throw ReportError(QStringLiteral("Parameters %1 and %2 overlap in the report's SQL")
                                  .arg(ranges[i - 1].entry)
                                  .arg(ranges[i].entry)
                                  .toStdString());
        }
    }

    std::vector<Placed> placed;
    // The pointers stay valid because ranges is neither extended nor reordered from here on.
    std::map<std::size_t, std::vector<const Range*>> inLiteral;  // span index -> its ranges
    for (const Range& r : ranges) {
        std::size_t hit = spans.size();
        for (std::size_t k = 0; k < spans.size(); ++k) {
            const Span& sp = spans[k];
            // Inside means strictly between the quotes. For a literal with quotes at 10 and 14,
            // the range 11 to 14 is inside, as its end is exclusive; 10 to 15 is the whole literal
            // and is handled as unquoted, and 10 to 13 cuts through it and throws.
            const bool inside = r.start > sp.open && r.end <= sp.close;
            const bool apart = r.end <= sp.open || r.start > sp.close;
            const bool whole = r.start <= sp.open && r.end > sp.close;
            if (inside) {
                hit = k;
            } else if (!apart && !whole) {
                throw ReportError(
                    QStringLiteral("Parameter %1 cuts through a quoted text of the report's SQL")
                        .arg(r.entry)
                        .toStdString());
            }
        }
        if (hit < spans.size()) {
            // A question mark can stand for a value but not for a column or table name, so a
            // backquoted name cannot take a parameter.
            if (spans[hit].quote == '`') {
                throw ReportError(QStringLiteral("Parameter %1 stands in a quoted name of the report's SQL")
                                      .arg(r.entry)
                                      .toStdString());
            }
            inLiteral[hit].push_back(&r);
        } else if (r.value.isEmpty()) {
            // An empty value outside quotes removes the marked text and puts nothing in its place.
            placed.push_back({r.start, r.end, QString(), {}, false});
        } else if (const auto numbers = numberList(r.value)) {
            placed.push_back({r.start, r.end, *numbers, {}, false});
        } else {
            // The last two texts go in with one arg call, so a % sequence in the SQL piece is not
            // filled in by the user's value.
            throw UserError(kNotANumber.arg(r.entry).arg(sql.mid(r.start, r.end - r.start), r.value));
        }
    }
    // However many parameters a literal holds, it becomes one question mark. Its fixed parts are
    // decoded by literalText, since a bound value is not parsed as SQL, and the user's values go
    // in untouched: '%abc%' with abc replaced by 50\n binds %50\n% with the backslash kept.
    for (const auto& [k, inside] : inLiteral) {
        const Span& sp = spans[k];
        QString content;
        qsizetype at = sp.open + 1;
        for (const Range* r : inside) {
            content += literalText(sql.mid(at, r->start - at), sp.quote) + r->value;
            at = r->end;
        }
        content += literalText(sql.mid(at, sp.close - at), sp.quote);
        // The range takes in both quote characters, as a question mark within quotes would be
        // plain text.
        placed.push_back({sp.open, sp.close + 1, QStringLiteral("?"), content, true});
    }
    // Unquoted replacements were added first and literals after them, so position order has to be
    // restored before the text is rebuilt.
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.start < b.start; });

    BoundStatement out;
    qsizetype at = 0;
    for (const Placed& p : placed) {
        // Copies the untouched SQL since the last replacement, then the replacement itself; at
        // then skips the text replaced.
        out.sql += sql.mid(at, p.start - at) + p.text;
        if (p.bound) {
            out.params << p.param;
        }
        at = p.end;
    }
    out.sql += sql.mid(at);
    return out;
}

}  // namespace orvane::reports
