/*
 * Runs a report function by name: callWithArgs looks the name up in a fixed table, and the row's
 * function works on the positional arguments and the print's Context. The functions share that
 * Context: the two databases, the dialogs, the record sets that the pipeline functions replace,
 * and the date settings. Database reads go through quietly(), which turns an exception into a
 * fallback value, while the pipeline functions call the source directly. The same table yields the
 * signature list, so the order of its rows shows there too.
 */
#include "reports/ReportFunctionLibrary.h"

#include "core/source/DataSource.h"
#include "core/util/FormatThaiDate.h"
#include "core/util/TextHelpers.h"
#include "core/util/ThaiBahtText.h"
#include "core/util/UiServices.h"
#include "reports/ReportDialogs.h"
#include "reports/ReportRecordSets.h"

#include <QDateTime>
#include <QHash>

namespace orvane::reports {

namespace {

// A missing argument reads as an empty string, so the functions need no check on how many
// arguments a template passes.
QString text(const QVariantList& a, int i)
{
    return i < a.size() ? a[i].toString() : QString();
}

// Brings a date, a date-time or a text to one type. A QDate becomes midnight of that day and a
// QDateTime passes through unchanged; anything else is read as text.
QDateTime dateTimeOf(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate) {
        return QDateTime(v.toDate(), QTime(0, 0));
    }
    if (v.metaType().id() == QMetaType::QDateTime) {
        return v.toDateTime();
    }
    const QString t = v.toString();
    // Cutting to 19 characters drops a fraction of a second: '2024-05-01 08:30:00.123' reads as
    // 08:30:00. If that fails, the first 10 characters are tried as a date, so '2024-05-01' gives
    // midnight. Text that fits neither gives an invalid value, which formatThaiDate and sqlDate
    // replace with zeroDate().
    const QDateTime dt = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dt.isValid() ? dt
                        : QDateTime(QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
}

// Delphi's zero date-time, which the date reads answer on failure.
QDateTime zeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// A string rather than an empty variant, so a function with nothing to say still answers a text.
const QString kEmpty;

using Context = ReportFunctionLibrary::Context;
using Args = QVariantList;

// A database read that answers `fallback` when the query fails.
template <class Read>
QVariant quietly(Read read, QVariant fallback)
{
    try {
        return read();
    } catch (const std::exception&) {
        // Catches std::exception and what derives from it; anything else thrown still reaches the
        // caller.
        return fallback;
    }
}

// Shared by the rows that answer an empty string whatever their arguments. The name still counts
// as known: callWithArgs gives a value, not std::nullopt, so the engine does not go on to the
// standard functions.
QVariant nothing(const Context&, Args&)
{
    return kEmpty;
}

QVariant formatThaiDate(const Context& c, Args& a)
{
    // A field of no row (an empty report, a missing date) prints as nothing
    // rather than as the zero date, 30 December 2442.
    if (a.value(1).isNull() || a.value(1).toString().isEmpty())
        return kEmpty;
    // Past the check above a value is present but may still be unreadable; it then prints as the
    // zero date, unlike a missing one.
    const QDateTime dt = dateTimeOf(a.value(1));
    try {
        return FormatThaiDate(text(a, 0), dt.isValid() ? dt : zeroDate(), c.dates);
    } catch (const UnsupportedThaiDateFormat& e) {
        // A format that the formatter refuses is shown to the user and the element prints empty,
        // so the exception does not end the whole print.
        c.ui.error(QString::fromStdString(e.what()));
        return kEmpty;
    }
}

QVariant iso2Date(const Context& c, Args& a)
{
    const QString d = text(a, 0);
    // Takes day, month and year by position: '2024-05-01' is rebuilt as '01/05/2024'. The
    // separators and anything after the tenth character are not looked at. The second argument is
    // the output pattern; an impossible date answers an empty string.
    const QDate date =
        QDate::fromString(d.mid(8, 2) + '/' + d.mid(5, 2) + '/' + d.left(4), QStringLiteral("dd/MM/yyyy"));
    return date.isValid() ? FormatDatePattern(text(a, 1), QDateTime(date, QTime(0, 0)), c.dates) : kEmpty;
}

QVariant sqlDate(const Context& c, Args& a)
{
    return quietly(
        [&] {
            // No row is now online (the zero date locally); a null value
            // is the zero date on both paths.
            RecordSet rows = c.source.getDataSet(text(a, 0));
            if (rows.isEmpty() || rows.fieldCount() == 0)
                return QVariant(c.online ? QDateTime::currentDateTime() : zeroDate());
            // The answer comes from the first column of the first row; further rows and columns
            // are ignored.
            rows.first();
            const QDateTime dt = dateTimeOf(rows.value(0));
            return QVariant(dt.isValid() ? dt : zeroDate());
        },
        zeroDate());
}

QVariant pickupList(const Context& c, Args& a)
{
    // A failed query falls back to an empty variant, which toStringList() turns into an empty
    // list, so the picker is still called, with no items.
    const QStringList items =
        quietly([&] { return QVariant(c.source.sqlList(text(a, 0))); }, {}).toStringList();
    const auto chosen = c.ui.pickFromList(QStringLiteral("กรุณาเลือกรายการ"), items);
    // Without a choice the answer is empty. The range test keeps an index outside the list from
    // reaching items[].
    return chosen && *chosen >= 0 && *chosen < items.size() ? items[*chosen] : kEmpty;
}

// Pipeline functions refill the print's record sets and let query failures
// through.
QVariant changeReportSql(const Context& c, Args& a)
{
    // getDataSet() finishes before the assignment starts, so when it throws, the main record set
    // keeps its former rows.
    c.recordSets.main() = c.source.getDataSet(text(a, 0));
    return kEmpty;
}

// The table holds plain function pointers, which cannot carry a link number, so the number is a
// template argument and each link from 1 to 10 gets a function of its own.
template <int Link>
QVariant changeLinkSql(const Context& c, Args& a)
{
    c.recordSets.link(Link) = c.source.getDataSet(text(a, 0));
    return kEmpty;
}

// The dates chosen are written back into the two var arguments.
QVariant dateRangeDialog(const Context& c, Args& a)
{
    const QDate today = QDate::currentDate();
    // The dialog is offered a range that starts 30 days back: on 31 May, 1 May to 31 May.
    const auto range = c.dialogs.chooseDateRange(today.addDays(-30), today);
    if (!range)
        return false;
    // A call with fewer than two arguments is padded so that both dates have a slot. This comes
    // after the test of the answer, so a dialog without a range leaves the arguments as they were.
    while (a.size() < 2)
        a << QVariant();
    a[0] = range->first;
    a[1] = range->second;
    return true;
}

// run takes the arguments by non-const reference because a function may write results back into
// them. Lambdas without captures convert to this pointer type, so short functions can sit in the
// table itself.
struct ReportFunction {
    const char* name;
    const char* signature;
    QVariant (*run)(const Context& c, Args& a);
};

// One row per function, in registration order (the designer's toolbox).
// clang-format off
const ReportFunction kFunctions[] = {
    {"GetLabVisible", "function GetLabVisible(LabItemsCode:integer): String;", nothing},
    {"FormatThaiDate", "function FormatThaiDate(fFormat:String;fDate:TDateTime): string;", formatThaiDate},
    {"ThaiDay", "function ThaiDay(x:string): string;", [](const Context&, Args&) -> QVariant { return QStringLiteral("วัน"); }},
    {"ISO2Date", "function ISO2Date(d,f:string): string;", iso2Date},
    {"ReplaceStr", "function ReplaceStr(const S, Srch, Replace: string): string;",
     [](const Context&, Args& a) -> QVariant { return ReplaceStr(text(a, 0), text(a, 1), text(a, 2)); }},
    {"ThaiMoney", "function ThaiMoney(m:double): string;",
     [](const Context&, Args& a) -> QVariant { return ThaiBahtText(a.value(0).toDouble()); }},
    {"GetUserParameter", "function GetUserParameter(i:integer): string;",
     [](const Context& c, Args& a) -> QVariant { return c.userParameter ? c.userParameter(a.value(0).toInt()) : kEmpty; }},
    {"GetSQLStringData", "function GetSQLStringData(sql:string): string;",
     [](const Context& c, Args& a) { return quietly([&] { return QVariant(c.source.sqlString(text(a, 0))); }, kEmpty); }},
    {"GetCurrentUser", "function GetCurrentUser: string;", nothing},
    {"GetSQLDateData", "function GetSQLDateData(sql:string): TDateTime;", sqlDate},
    {"GetSQLIntegerData", "function GetSQLIntegerData(sql:string): Integer;",
     [](const Context& c, Args& a) { return quietly([&] { return QVariant(c.source.sqlData(text(a, 0)).toLongLong()); }, qint64(0)); }},
    {"GetSQLDoubleData", "function GetSQLDoubleData(sql:string): Double;",
     [](const Context& c, Args& a) { return quietly([&] { return QVariant(c.source.sqlData(text(a, 0)).toDouble()); }, 0.0); }},
    {"GetSQLSubQueryData", "function GetSQLSubQueryData(sql:string): string;",
     [](const Context& c, Args& a) { return quietly([&] { return QVariant(c.local.sqlSubQuery(text(a, 0))); }, kEmpty); }},
    {"GetPickupList", "function GetPickupList(sql:string): string;", pickupList},
    {"InputQuery", "function InputQuery(title,label:string): string;",
     [](const Context& c, Args& a) -> QVariant { return c.ui.inputText(text(a, 0), text(a, 1), QString()).value_or(kEmpty); }},
    {"ChangeReportSQL", "function ChangeReportSQL(sql:string): string;", changeReportSql},
    {"ChangeDBPipeLineLink1SQL", "function ChangeDBPipeLineLink1SQL(sql:string): string;", changeLinkSql<1>},
    {"ChangeDBPipeLineLink2SQL", "function ChangeDBPipeLineLink2SQL(sql:string): string;", changeLinkSql<2>},
    {"ChangeDBPipeLineLink3SQL", "function ChangeDBPipeLineLink3SQL(sql:string): string;", changeLinkSql<3>},
    {"ChangeDBPipeLineLink4SQL", "function ChangeDBPipeLineLink4SQL(sql:string): string;", changeLinkSql<4>},
    {"ChangeDBPipeLineLink5SQL", "function ChangeDBPipeLineLink5SQL(sql:string): string;", changeLinkSql<5>},
    {"ChangeDBPipeLineLink6SQL", "function ChangeDBPipeLineLink6SQL(sql:string): string;", changeLinkSql<6>},
    {"ChangeDBPipeLineLink7SQL", "function ChangeDBPipeLineLink7SQL(sql:string): string;", changeLinkSql<7>},
    {"ChangeDBPipeLineLink8SQL", "function ChangeDBPipeLineLink8SQL(sql:string): string;", changeLinkSql<8>},
    {"ChangeDBPipeLineLink9SQL", "function ChangeDBPipeLineLink9SQL(sql:string): string;", changeLinkSql<9>},
    {"ChangeDBPipeLineLink10SQL", "function ChangeDBPipeLineLink10SQL(sql:string): string;", changeLinkSql<10>},
    {"GetDateRangeDialog", "function GetDateRangeDialog(date1,date2:TDateTime): boolean;", dateRangeDialog},
    {"GetDateTimeRangeDialog", "function GetDateTimeRangeDialog(date1,date2:TDateTime): boolean;",
     [](const Context&, Args&) -> QVariant { return false; }},
    {"ThaiMonth", "function ThaiMonth(x:string): string;", [](const Context&, Args&) -> QVariant { return QStringLiteral("เดือน"); }},
    {"ThaiYear", "function ThaiYear(x:string): string;", [](const Context&, Args&) -> QVariant { return QStringLiteral("ปี"); }},
    {"HospitalName", "function HospitalName: string;",
     [](const Context& c, Args&) { return quietly([&] { return QVariant(c.source.sqlString(QStringLiteral("select hospitalname from opdconfig"))); }, kEmpty); }},
    {"SearchOPDPatient", "function SearchOPDPatient: string;", nothing},
    {"SearchIPDPatient", "function SearchIPDPatient: string;", nothing},
    {"GetPatientAddress", "function GetPatientAddress(hn:string): string;", nothing},
    {"GetListFromQuery", "function GetListFromQuery(sql:string): string;", nothing},
    {"HospitalDirector", "function HospitalDirector(x:string): string;", nothing},
    {"DrugDepCheif", "function DrugDepCheif(x:string): string;", nothing},
    {"DrugStockCheif", "function DrugStockCheif(x:string): string;", nothing},
    {"UUDecode", "function UUDecode(S:string): string;", [](const Context&, Args& a) -> QVariant { return text(a, 0); }},
    {"GetThaiAge", "function GetThaiAge(BirthDay,VisitDay:TDateTime): string;",
     [](const Context&, Args& a) -> QVariant { return ReportFunctionLibrary::thaiAge(dateTimeOf(a.value(0)).date(), dateTimeOf(a.value(1)).date()); }},
    {"GetMultipleList", "function GetMultipleList(sql:string): string;", nothing},
    {"GetOnlineID", "function GetOnlineID: string;", nothing},
};
// clang-format on

// By name in lower case: the language ignores letter case.
const ReportFunction* find(const QString& name)
{
    // Built on the first call and kept. The pointers stay good because kFunctions lives as long as
    // the program. Two rows whose names differ only in letter case would share a key, and the
    // later one would win.
    static const QHash<QString, const ReportFunction*> byName = [] {
        QHash<QString, const ReportFunction*> h;
        for (const ReportFunction& f : kFunctions)
            h.insert(QString::fromUtf8(f.name).toLower(), &f);
        return h;
    }();
    return byName.value(name.toLower());
}

}  // namespace

// The Context holds references, so the databases, dialogs and record sets behind it must outlive
// this object.
ReportFunctionLibrary::ReportFunctionLibrary(Context context) : c_(std::move(context)) {}

const std::vector<ReportFunctionSignature>& ReportFunctionLibrary::signatures()
{
    static const std::vector<ReportFunctionSignature> list = [] {
        std::vector<ReportFunctionSignature> s;
        for (const ReportFunction& f : kFunctions)
            s.push_back({QString::fromUtf8(f.name), QString::fromUtf8(f.signature)});
        return s;
    }();
    return list;
}

// Counts calendar years, months and days between two dates, borrowing as in subtraction by hand,
// and prints the days only when years and months are both zero. The order of the two dates does
// not matter.
QString ReportFunctionLibrary::thaiAge(const QDate& a, const QDate& b)
{
    const QDate early = std::min(a, b);
    const QDate late = std::max(a, b);
    int years = late.year() - early.year();
    int months = 0;
    int days = 0;
    // A later date with the smaller month number has not completed its last year. From 20 November
    // 2020 to 10 February 2021, years goes from 1 to 0 and months becomes 12 + 2 - 11 = 3.
    if (late.month() < early.month()) {
        months += 12;
        years -= 1;
    }
    months += late.month() - early.month();
    // The last month is incomplete when its day has not come round, so days are borrowed from the
    // length of the earlier date's month. In the same example 10 < 20: days is 30 + 10 - 20 = 20
    // and months drops to 2, which prints as ' 2 เดือน'.
    if (late.day() < early.day()) {
        days += early.daysInMonth();
        if (months > 0) {
            months -= 1;
        } else {
            // With no month to borrow from, a year is broken up: 20 May 2020 to 10 May 2022 starts
            // as 2 years 0 months and becomes 1 year 11 months. years is at least 1 here because
            // the dates are in order.
            years -= 1;
            months = 11;
        }
    }
    days += late.day() - early.day();
    QString out;
    if (years > 0) {
        out += QString::number(years) + QStringLiteral(" ปี");
    }
    if (months > 0) {
        out += QStringLiteral(" ") + QString::number(months) + QStringLiteral(" เดือน");
    }
    // Below one month the days decide: 2 or more are printed as a number, 0 and 1 count as
    // newborn.
    if (years == 0 && months == 0) {
        out = days > 1 ? QString::number(days) + QStringLiteral(" วัน") : QStringLiteral("แรกเกิด");
    }
    return out;
}

std::optional<QVariant> ReportFunctionLibrary::call(const QString& name, const QVariantList& args) const
{
    // The function writes into this copy, so a caller that needs the dates chosen in
    // GetDateRangeDialog must use callWithArgs.
    QVariantList copy = args;
    return callWithArgs(name, copy);
}

std::optional<QVariant> ReportFunctionLibrary::callWithArgs(const QString& name, QVariantList& args) const
{
    // std::nullopt stands for a name that is not in the table; a read that failed still answers a
    // value. Exceptions from the pipeline functions pass through here.
    const ReportFunction* f = find(name);
    if (!f)
        return std::nullopt;
    return f->run(c_, args);
}

}  // namespace orvane::reports
