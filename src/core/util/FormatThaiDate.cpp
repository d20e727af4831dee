/*
 * Writes a date with a Buddhist-era year in two steps. The format is first turned into a pattern
 * with a year marker, from the key table or by replacing its own year letters; then the marker
 * becomes digits and FormatDatePattern fills in day, month and time.
 */
#include "core/util/FormatThaiDate.h"

#include "core/util/ThaiCalendar.h"

#include <array>

namespace orvane {

namespace {

// Each key's pattern; <BE> and <BE2> stand for the Buddhist-era year with four
// and two digits. First match wins, compared exactly.
struct ThaiDateKey {
    const char* key;
    const char* pattern;
};

// The array size has to follow the rows: a size larger than the list would leave null keys at the
// end for the loop to read.
constexpr std::array<ThaiDateKey, 28> kKeys = {{
    {"ddmmyy", "ddmm<BE2>"},
    {"yymmdd", "<BE2>mmdd"},
    {"dd/mm/yy", "dd/mm/<BE2>"},
    {"dd/mm/ee", "dd/mm/<BE2>"},
    {"dd/mm/yyyy", "dd/mm/<BE>"},
    {"dd/mm/yyyy hh:nn:ss", "dd/mm/<BE> hh:nn:ss"},
    {"yy-mm-dd hh:nn:ss.zzz", "yy-mm-dd hh:nn:ss.zzz"},  // Gregorian on purpose
    {"dd-mm-yyyy", "dd-mm-<BE>"},
    {"d/m/yyyy", "d/m/<BE>"},
    {"dd mmmm yyyy", "dd mmmm <BE>"},
    {"d m yyyy", "d m <BE>"},
    {"d mmmm yyyy", "d mmmm <BE>"},
    {"d mmm yy", "d mmm <BE2>"},
    {"d mmmm yy", "d mmmm <BE2>"},
    {"mmmm yyyy", "mmmm <BE>"},
    {"d mmm yyyy", "d mmm <BE>"},
    {"yyyy", "<BE>"},
    {"yy/mm/dd", "<BE2>/mm/dd"},
    {"mm/yy", "mm/<BE2>"},
    {"yy/mm", "<BE2>/mm"},
    {"ee", "<BE2>"},
    {"mmyy", "mm<BE2>"},
    {"mm/ee", "mm/<BE2>"},
    {"yymm", "<BE2>mm"},
    {"yy", "<BE2>"},
    {"mm", "mm"},
    {"eemmddhhnnss", "<BE2>mmddhhnnss"},
    {"eeee", "<BE>"},
}};

}  // namespace

UnsupportedThaiDateFormat::UnsupportedThaiDateFormat(const QString& format)
    : std::runtime_error(("Options not found for Format Thaidate function ! " + format).toStdString())
{}

QString FormatThaiDate(const QString& format, const QDateTime& date, const DateFormatSettings& settings)
{
    // A date in 2024 gives "2567" here and "67" below.
    const QString be = buddhistYearText(date.date());
    const QString be2 = be.right(2);
    QString pattern;
    for (const ThaiDateKey& row : kKeys) {
        if (format == QLatin1String(row.key)) {
            pattern = QString::fromLatin1(row.pattern);
            break;
        }
    }
    // Each row has a pattern with text in it, so an empty one means that no key matched.
    if (pattern.isEmpty()) {
        // This looks anywhere in the format: "dd/mm/eeee" is refused, although "eeee" alone is a
        // key.
        if (format.contains(QLatin1String("ee")))
            throw UnsupportedThaiDateFormat(format);
        pattern = format;
        // The longer form is tried first because "yyyy" also holds "yy" twice and would end as
        // "6767".
        if (pattern.contains(QLatin1String("yyyy")))
            pattern.replace(QLatin1String("yyyy"), QStringLiteral("<BE>"));
        else
            pattern.replace(QLatin1String("yy"), QStringLiteral("<BE2>"));
    }
    // The year goes in as digits, which a date pattern copies.
    pattern.replace(QLatin1String("<BE2>"), be2).replace(QLatin1String("<BE>"), be);
    return FormatDatePattern(pattern, date, settings);
}

}  // namespace orvane
