#include "reports/ReportFunctionLibrary.h"

#include "core/source/DataSource.h"
#include "core/util/FormatThaiDate.h"
#include "core/util/TextHelpers.h"
#include "core/util/ThaiBahtText.h"
#include "core/util/UiServices.h"
#include "reports/ReportDialogs.h"
#include "reports/ReportRecordSets.h"

#include <QDateTime>

namespace orvane::reports {

namespace {

QString text(const QVariantList& a, int i)
{
    return i < a.size() ? a[i].toString() : QString();
}

QDateTime dateTimeOf(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate) {
        return QDateTime(v.toDate(), QTime(0, 0));
    }
    if (v.metaType().id() == QMetaType::QDateTime) {
        return v.toDateTime();
    }
    const QString t = v.toString();
    const QDateTime dt = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dt.isValid() ? dt
                        : QDateTime(QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
}

// Delphi's zero date-time, which the date reads answer on failure.
QDateTime zeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

const QString kEmpty;

}  // namespace

ReportFunctionLibrary::ReportFunctionLibrary(Context context) : c_(std::move(context)) {}

const std::vector<ReportFunctionSignature>& ReportFunctionLibrary::signatures()
{
    static const std::vector<ReportFunctionSignature> list = [] {
        std::vector<ReportFunctionSignature> s = {
            {"GetLabVisible", "function GetLabVisible(LabItemsCode:integer): String;"},
            {"FormatThaiDate", "function FormatThaiDate(fFormat:String;fDate:TDateTime): string;"},
            {"ThaiDay", "function ThaiDay(x:string): string;"},
            {"ISO2Date", "function ISO2Date(d,f:string): string;"},
            {"ReplaceStr", "function ReplaceStr(const S, Srch, Replace: string): string;"},
            {"ThaiMoney", "function ThaiMoney(m:double): string;"},
            {"GetUserParameter", "function GetUserParameter(i:integer): string;"},
            {"GetSQLStringData", "function GetSQLStringData(sql:string): string;"},
            {"GetCurrentUser", "function GetCurrentUser: string;"},
            {"GetSQLDateData", "function GetSQLDateData(sql:string): TDateTime;"},
            {"GetSQLIntegerData", "function GetSQLIntegerData(sql:string): Integer;"},
            {"GetSQLDoubleData", "function GetSQLDoubleData(sql:string): Double;"},
            {"GetSQLSubQueryData", "function GetSQLSubQueryData(sql:string): string;"},
            {"GetPickupList", "function GetPickupList(sql:string): string;"},
            {"InputQuery", "function InputQuery(title,label:string): string;"},
            {"ChangeReportSQL", "function ChangeReportSQL(sql:string): string;"},
        };
        for (int i = 1; i <= 10; ++i) {
            s.push_back({QStringLiteral("ChangeDBPipeLineLink%1SQL").arg(i),
                         QStringLiteral("function ChangeDBPipeLineLink%1SQL(sql:string): string;").arg(i)});
        }
        const std::vector<ReportFunctionSignature> rest = {
            {"GetDateRangeDialog", "function GetDateRangeDialog(date1,date2:TDateTime): boolean;"},
            {"GetDateTimeRangeDialog", "function GetDateTimeRangeDialog(date1,date2:TDateTime): boolean;"},
            {"ThaiMonth", "function ThaiMonth(x:string): string;"},
            {"ThaiYear", "function ThaiYear(x:string): string;"},
            {"HospitalName", "function HospitalName: string;"},
            {"SearchOPDPatient", "function SearchOPDPatient: string;"},
            {"SearchIPDPatient", "function SearchIPDPatient: string;"},
            {"GetPatientAddress", "function GetPatientAddress(hn:string): string;"},
            {"GetListFromQuery", "function GetListFromQuery(sql:string): string;"},
            {"HospitalDirector", "function HospitalDirector(x:string): string;"},
            {"DrugDepCheif", "function DrugDepCheif(x:string): string;"},
            {"DrugStockCheif", "function DrugStockCheif(x:string): string;"},
            {"UUDecode", "function UUDecode(S:string): string;"},
            {"GetThaiAge", "function GetThaiAge(BirthDay,VisitDay:TDateTime): string;"},
            {"GetMultipleList", "function GetMultipleList(sql:string): string;"},
            {"GetOnlineID", "function GetOnlineID: string;"},
        };
        s.insert(s.end(), rest.begin(), rest.end());
        return s;
    }();
    return list;
}

QString ReportFunctionLibrary::thaiAge(const QDate& a, const QDate& b)
{
    const QDate early = std::min(a, b);
    const QDate late = std::max(a, b);
    int years = late.year() - early.year();
    int months = 0;
    int days = 0;
    if (late.month() < early.month()) {
        months += 12;
        years -= 1;
    }
    months += late.month() - early.month();
    if (late.day() < early.day()) {
        days += early.daysInMonth();
        if (months > 0) {
            months -= 1;
        } else {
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
    if (years == 0 && months == 0) {
        out = days > 1 ? QString::number(days) + QStringLiteral(" วัน") : QStringLiteral("แรกเกิด");
    }
    return out;
}

std::optional<QVariant> ReportFunctionLibrary::call(const QString& name, const QVariantList& args) const
{
    QVariantList copy = args;
    return callWithArgs(name, copy);
}

std::optional<QVariant> ReportFunctionLibrary::callWithArgs(const QString& name, QVariantList& a) const
{
    auto quietly = [](auto read, QVariant fallback) {
        try {
            return read();
        } catch (const std::exception&) {
            return fallback;
        }
    };
    auto refill = [&](RecordSet& target) {
        target = c_.source.getDataSet(text(a, 0));
        return QVariant(kEmpty);
    };
    static const QStringList emptyTexts = {"GetLabVisible",    "GetCurrentUser",    "SearchOPDPatient",
                                           "SearchIPDPatient", "GetPatientAddress", "GetListFromQuery",
                                           "HospitalDirector", "DrugDepCheif",      "DrugStockCheif",
                                           "GetMultipleList",  "GetOnlineID"};
    if (emptyTexts.contains(name, Qt::CaseInsensitive)) {
        return QVariant(kEmpty);
    }
    const QString n = name.toLower();
    if (n == "formatthaidate") {
        // A field of no row (an empty report, a missing date) prints as
        // nothing rather than as the zero date, 30 December 2442.
        if (a.value(1).isNull() || a.value(1).toString().isEmpty()) {
            return QVariant(kEmpty);
        }
        const QDateTime dt = dateTimeOf(a.value(1));
        try {
            return QVariant(FormatThaiDate(text(a, 0), dt.isValid() ? dt : zeroDate(), c_.dates));
        } catch (const UnsupportedThaiDateFormat& e) {
            c_.ui.error(QString::fromStdString(e.what()));
            return QVariant(kEmpty);
        }
    }
    if (n == "thaiday") {
        return QVariant(QStringLiteral("วัน"));
    }
    if (n == "thaimonth") {
        return QVariant(QStringLiteral("เดือน"));
    }
    if (n == "thaiyear") {
        return QVariant(QStringLiteral("ปี"));
    }
    if (n == "iso2date") {
        const QString d = text(a, 0);
        const QDate date = QDate::fromString(d.mid(8, 2) + '/' + d.mid(5, 2) + '/' + d.left(4),
                                             QStringLiteral("dd/MM/yyyy"));
        return QVariant(date.isValid() ? FormatDatePattern(text(a, 1), QDateTime(date, QTime(0, 0)), c_.dates)
                                       : kEmpty);
    }
    if (n == "replacestr") {
        return QVariant(ReplaceStr(text(a, 0), text(a, 1), text(a, 2)));
    }
    if (n == "thaimoney") {
        return QVariant(ThaiBahtText(a.value(0).toDouble()));
    }
    if (n == "getuserparameter") {
        return QVariant(c_.userParameter ? c_.userParameter(a.value(0).toInt()) : kEmpty);
    }
    if (n == "getsqlstringdata") {
        return quietly([&] { return QVariant(c_.source.sqlString(text(a, 0))); }, QVariant(kEmpty));
    }
    if (n == "getsqldatedata") {
        return quietly(
            [&] {
                const QVariant v = c_.source.sqlData(text(a, 0));
                if (!v.isValid() && c_.online) {
                    return QVariant(QDateTime::currentDateTime());
                }
                const QDateTime dt = dateTimeOf(v);
                return QVariant(dt.isValid() ? dt : zeroDate());
            },
            QVariant(zeroDate()));
    }
    if (n == "getsqlintegerdata") {
        return quietly([&] { return QVariant(c_.source.sqlData(text(a, 0)).toLongLong()); },
                       QVariant(qint64(0)));
    }
    if (n == "getsqldoubledata") {
        return quietly([&] { return QVariant(c_.source.sqlData(text(a, 0)).toDouble()); }, QVariant(0.0));
    }
    if (n == "getsqlsubquerydata") {
        return quietly([&] { return QVariant(c_.local.sqlSubQuery(text(a, 0))); }, QVariant(kEmpty));
    }
    if (n == "getpickuplist") {
        const QStringList items =
            quietly([&] { return QVariant(c_.source.sqlList(text(a, 0))); }, QVariant()).toStringList();
        const auto chosen = c_.ui.pickFromList(QStringLiteral("กรุณาเลือกรายการ"), items);
        return QVariant(chosen && *chosen >= 0 && *chosen < items.size() ? items[*chosen] : kEmpty);
    }
    if (n == "inputquery") {
        return QVariant(c_.ui.inputText(text(a, 0), text(a, 1), QString()).value_or(kEmpty));
    }
    if (n == "changereportsql") {
        return refill(c_.recordSets.main());
    }
    for (int i = 1; i <= 10; ++i) {
        if (n == QStringLiteral("changedbpipelinelink%1sql").arg(i)) {
            return refill(c_.recordSets.link(i));
        }
    }
    if (n == "getdaterangedialog") {
        const QDate today = QDate::currentDate();
        const auto range = c_.dialogs.chooseDateRange(today.addDays(-30), today);
        if (!range) {
            return QVariant(false);
        }
        while (a.size() < 2) {
            a << QVariant();
        }
        a[0] = range->first;
        a[1] = range->second;
        return QVariant(true);
    }
    if (n == "getdatetimerangedialog") {
        return QVariant(false);
    }
    if (n == "hospitalname") {
        return quietly(
            [&] {
                return QVariant(c_.source.sqlString(QStringLiteral("select hospitalname from opdconfig")));
            },
            QVariant(kEmpty));
    }
    if (n == "uudecode") {
        return QVariant(text(a, 0));
    }
    if (n == "getthaiage") {
        return QVariant(thaiAge(dateTimeOf(a.value(0)).date(), dateTimeOf(a.value(1)).date()));
    }
    return std::nullopt;
}

}  // namespace orvane::reports
