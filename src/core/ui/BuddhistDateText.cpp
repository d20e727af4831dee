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

std::optional<QDate> toDate(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{1,2})[/.\-](\d{1,2})[/.\-](\d{2}|\d{4})\s*$)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    int year = match.captured(3).toInt();
    if (match.captured(3).size() == 2)
        year += 2500;
    if (year < 2400)
        return std::nullopt;
    const QDate date(year - kYearOffset, match.captured(2).toInt(), match.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDateTime> toDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(u' ');
    const auto date = toDate(blank < 0 ? trimmed : trimmed.left(blank));
    if (!date)
        return std::nullopt;
    if (blank < 0)
        return QDateTime(*date, QTime(0, 0));
    static const QRegularExpression timePattern(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?$)"));
    const auto match = timePattern.match(trimmed.mid(blank + 1).trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(*date, time);
}

}  // namespace orvane::BuddhistDateText
