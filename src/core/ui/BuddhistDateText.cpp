#include "core/ui/BuddhistDateText.h"

#include <QRegularExpression>

namespace orvane::BuddhistDateText {

QString fromDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year() + kYearOffset);
}

QString fromDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return {};
    return fromDate(dateTime.date()) + u' ' + dateTime.time().toString(QStringLiteral("hh:mm:ss"));
}

namespace {

// The reading of a date or date-time text: the value, or why it is none.
struct Reading {
    std::optional<QDateTime> value;
    QString refusal;
};

Reading refuse(QString why)
{
    return {std::nullopt, std::move(why)};
}

Reading readDate(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{1,2})[/.\-](\d{1,2})[/.\-](\d{2}|\d{4})\s*$)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return refuse(QStringLiteral("พิมพ์วันที่เป็น วว/ดด/ปปปป (ปีพุทธศักราช) เช่น 31/01/2567"));
    int year = match.captured(3).toInt();
    if (match.captured(3).size() == 2)
        year += 2500;
    if (year < 2400)
        return refuse(QStringLiteral("ปี %1 ไม่ใช่ปีพุทธศักราช: พิมพ์ปี พ.ศ. (ค.ศ. + 543) เช่น %2")
                          .arg(year)
                          .arg(year + kYearOffset));
    const QDate date(year - kYearOffset, match.captured(2).toInt(), match.captured(1).toInt());
    if (!date.isValid())
        return refuse(QStringLiteral("ไม่มีวันที่ %1 ในปฏิทิน").arg(text.trimmed()));
    return {QDateTime(date, QTime(0, 0)), {}};
}

Reading readDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(u' ');
    Reading date = readDate(blank < 0 ? trimmed : trimmed.left(blank));
    if (!date.value || blank < 0)
        return date;
    static const QRegularExpression timePattern(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?$)"));
    const auto match = timePattern.match(trimmed.mid(blank + 1).trimmed());
    const QTime time = match.hasMatch() ? QTime(match.captured(1).toInt(), match.captured(2).toInt(),
                                                match.captured(3).toInt())
                                        : QTime();
    if (!time.isValid())
        return refuse(QStringLiteral("พิมพ์เวลาเป็น ชช:นน หรือ ชช:นน:วว เช่น 08:30"));
    return {QDateTime(date.value->date(), time), {}};
}

}  // namespace

std::optional<QDate> toDate(const QString& text)
{
    const Reading reading = readDate(text);
    return reading.value ? std::optional<QDate>(reading.value->date()) : std::nullopt;
}

std::optional<QDateTime> toDateTime(const QString& text)
{
    return readDateTime(text).value;
}

QString refusal(const QString& text, bool withTime)
{
    return withTime ? readDateTime(text).refusal : readDate(text).refusal;
}

}  // namespace orvane::BuddhistDateText
