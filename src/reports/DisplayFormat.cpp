#include "reports/DisplayFormat.h"

#include "core/util/FormatThaiDate.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace orvane::reports {

namespace {

QStringList sections(const QString& format)
{
    QStringList out;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote) {
                quote = QChar();
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
            current += c;
        } else if (c == ';') {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    out << current;
    return out;
}

QString literalText(const QString& part)
{
    QString out;
    QChar quote;
    for (QChar c : part) {
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            } else {
                out += c;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else {
            out += c;
        }
    }
    return out;
}

// One section applied to a non-negative value.
QString applySection(double value, const QString& section)
{
    int first = -1;
    int last = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            quote = c == quote ? QChar() : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '0' || c == '#') {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    if (first < 0) {
        return literalText(section);
    }
    while (first > 0 && (section[first - 1] == ',' || section[first - 1] == '.')) {
        --first;
    }
    const QString digits = section.mid(first, last - first + 1);
    const bool thousands = digits.contains(',');
    const int point = int(digits.indexOf('.'));
    const QString intPart = point < 0 ? digits : digits.left(point);
    const QString fracPart = point < 0 ? QString() : digits.mid(point + 1);
    const int minInt = int(intPart.count('0'));
    const int minFrac = int(fracPart.count('0'));
    const int maxFrac = std::min(9, minFrac + int(fracPart.count('#')));

    // Rounded half away from zero on the decimal digits a person reads
    // (2.005 shows as 2.01 with two decimals).
    const double scale = std::pow(10.0, maxFrac);
    const auto units = static_cast<long long>(std::floor(value * scale * (1 + 4e-15) + 0.5));
    const long long divisor = static_cast<long long>(scale);
    QString whole = QString::number(units / divisor);
    QString frac = maxFrac > 0 ? QString::number(units % divisor).rightJustified(maxFrac, '0') : QString();
    while (frac.size() > minFrac && frac.endsWith('0')) {
        frac.chop(1);
    }
    if (whole == QLatin1String("0") && minInt == 0) {
        whole.clear();
    }
    while (whole.size() < minInt) {
        whole.prepend('0');
    }
    if (thousands) {
        for (int i = int(whole.size()) - 3; i > 0; i -= 3) {
            whole.insert(i, ',');
        }
    }
    QString number = whole;
    if (!frac.isEmpty()) {
        number += '.' + frac;
    }
    return literalText(section.left(first)) + number + literalText(section.mid(last + 1));
}

std::optional<QDateTime> asDateTime(const QVariant& value)
{
    switch (value.metaType().id()) {
        case QMetaType::QDate:
            return QDateTime(value.toDate(), QTime(0, 0));
        case QMetaType::QDateTime:
            return value.toDateTime();
        case QMetaType::QString: {
            static const QRegularExpression iso(
                QStringLiteral(R"(^\d{4}-\d{2}-\d{2}([ T]\d{2}:\d{2}(:\d{2})?)?$)"));
            const QString text = value.toString();
            if (!iso.match(text).hasMatch()) {
                return std::nullopt;
            }
            QDateTime dt = QDateTime::fromString(
                text.left(19).replace('T', ' '),
                text.size() > 10 ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
            if (!dt.isValid() && text.size() == 16) {
                dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
            }
            return dt.isValid() ? std::optional(dt) : std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

bool isNumeric(const QVariant& value, double& out)
{
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            out = value.toDouble();
            return true;
        case QMetaType::QString: {
            bool ok = false;
            out = value.toString().trimmed().toDouble(&ok);
            return ok;
        }
        default:
            return false;
    }
}

}  // namespace

DisplayFormat::DisplayFormat(DateFormatSettings dateSettings) : dates_(std::move(dateSettings)) {}

bool DisplayFormat::isNumberFormat(const QString& format)
{
    return format.contains('0') || format.contains('#');
}

QString DisplayFormat::formatNumber(double value, const QString& format)
{
    const QStringList parts = sections(format);
    if (value == 0 && parts.size() >= 3 && !parts[2].isEmpty()) {
        return applySection(0, parts[2]);
    }
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty()) {
        return applySection(-value, parts[1]);
    }
    const QString text = applySection(std::fabs(value), parts[0]);
    // A negative value that rounds to zero is shown without its sign.
    const bool showsDigit = text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return value < 0 && showsDigit ? QLatin1Char('-') + text : text;
}

QString DisplayFormat::format(const QVariant& value, const QString& format) const
{
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    double number = 0;
    const bool numeric = isNumeric(value, number);
    if (!format.isEmpty() && isNumberFormat(format)) {
        return numeric ? formatNumber(number, format) : value.toString();
    }
    const bool wantsDate = format.isEmpty() || format.contains('d', Qt::CaseInsensitive) ||
                           format.contains('y', Qt::CaseInsensitive) ||
                           format.contains('m', Qt::CaseInsensitive) || format.contains('e');
    if (wantsDate && !(numeric && value.metaType().id() != QMetaType::QString)) {
        const bool typedDate =
            value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime;
        if (typedDate || !format.isEmpty()) {
            if (const auto dt = asDateTime(value)) {
                try {
                    return FormatThaiDate(format.isEmpty() ? QStringLiteral("d/m/yyyy") : format, *dt,
                                          dates_);
                } catch (const UnsupportedThaiDateFormat&) {
                    return {};
                }
            }
        }
    }
    if (value.metaType().id() == QMetaType::Double) {
        return QString::number(number, 'g', 15);
    }
    return value.toString();
}

}  // namespace orvane::reports
