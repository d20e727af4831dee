#include "core/script/NumberText.h"

#include "core/script/ScriptError.h"

#include <cmath>

namespace orvane::script {

namespace {

// The digits of |value| rounded half away from zero at `decimals` places,
// read from its 15 significant digits so that 2.675 rounds like the decimal
// text it is written as.
struct Decimal {
    QString whole;     // at least one digit
    QString fraction;  // exactly `decimals` digits
    bool isZero() const
    {
        for (QChar c : whole + fraction)
            if (c != QLatin1Char('0'))
                return false;
        return true;
    }
};

Decimal toDecimal(double value, int decimals)
{
    const QString e = QString::number(std::fabs(value), 'e', 14);  // d.ddddddddddddddde+XX
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(1) + e.mid(2, ePos - 2);
    int exponent = e.mid(ePos + 1).toInt();
    // digits represent 0.d1d2... * 10^(exponent + 1)
    int pointAt = exponent + 1;  // digits before the decimal point
    if (pointAt < 0) {
        digits = QString(-pointAt, QLatin1Char('0')) + digits;
        pointAt = 0;
    }
    int keep = pointAt + decimals;
    if (keep < digits.size()) {
        const bool up = keep >= 0 && digits.at(keep) >= QLatin1Char('5');
        digits.truncate(std::max(keep, 0));
        if (up) {
            int i = digits.size() - 1;
            while (i >= 0 && digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            }
            if (i >= 0) {
                digits[i] = QChar(digits.at(i).unicode() + 1);
            } else {
                digits.prepend(QLatin1Char('1'));
                ++pointAt;
                ++keep;
            }
        }
    }
    if (digits.size() < keep)
        digits += QString(keep - digits.size(), QLatin1Char('0'));
    Decimal d;
    d.whole = digits.left(pointAt);
    d.fraction = digits.mid(pointAt, decimals);
    while (d.whole.size() > 1 && d.whole.at(0) == QLatin1Char('0'))
        d.whole.remove(0, 1);
    if (d.whole.isEmpty())
        d.whole = QStringLiteral("0");
    return d;
}

QString grouped(const QString& whole)
{
    QString out;
    const int n = whole.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += whole.at(i);
    }
    return out;
}

QStringList splitSections(const QString& format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

QString formatSection(const QString& section, double value, bool withSign)
{
    QString prefix, suffix;
    bool seenDigit = false, inFraction = false, thousands = false;
    int intDigits = 0, minInt = 0, minDec = 0, maxDec = 0;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = section.indexOf(c, i + 1);
            const QString literal = section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            (seenDigit ? suffix : prefix) += literal;
            i = end < 0 ? section.size() : end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            seenDigit = true;
            if (inFraction) {
                ++maxDec;
                if (c == QLatin1Char('0'))
                    minDec = maxDec;
            } else {
                ++intDigits;
                if (c == QLatin1Char('0') && minInt == 0)
                    minInt = 1;
                else if (minInt > 0)
                    ++minInt;
            }
        } else if (c == QLatin1Char('.') && !inFraction) {
            inFraction = true;
            seenDigit = true;
        } else if (c == QLatin1Char(',') && !inFraction) {
            thousands = true;
        } else {
            (seenDigit ? suffix : prefix) += c;
        }
    }
    if (!seenDigit)
        return prefix + suffix;
    Decimal d = toDecimal(value, maxDec);
    QString fraction = d.fraction;
    while (fraction.size() > minDec && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString whole = d.whole;
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    if (whole.size() < minInt)
        whole = QString(minInt - whole.size(), QLatin1Char('0')) + whole;
    if (thousands)
        whole = grouped(whole);
    QString number = whole;
    if (!fraction.isEmpty())
        number += QLatin1Char('.') + fraction;
    const bool negative = withSign && value < 0 && !d.isZero();
    return (negative ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

[[noreturn]] void badFormat(const QString& specifier)
{
    throw ScriptError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(specifier),
                      QStringLiteral("EConvertError"));
}

QString padded(const QString& text, int width, bool left)
{
    if (text.size() >= width)
        return text;
    const QString fill(width - text.size(), QLatin1Char(' '));
    return left ? text + fill : fill + text;
}

}  // namespace

std::optional<qint64> parseInteger(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("-$")))
        v = -t.mid(2).toLongLong(&ok, 16);
    else if (!t.isEmpty() && !t.contains(QLatin1Char(' ')))
        v = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> parseFloat(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t)
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+') ||
              c == QLatin1Char('e') || c == QLatin1Char('E')))
            return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

qint64 bankersRound(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 9.2e18)
        throw ScriptError(QStringLiteral("Invalid floating point operation"), QStringLiteral("EInvalidOp"));
    return qint64(std::nearbyint(value));
}

QString floatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    QString s = QString::number(value, 'g', 15);
    const int e = s.indexOf(QLatin1Char('e'));
    if (e < 0)
        return s;
    QString mantissa = s.left(e);
    QString exponent = s.mid(e + 1);
    const bool negative = exponent.startsWith(QLatin1Char('-'));
    exponent.remove(QLatin1Char('+'));
    exponent.remove(QLatin1Char('-'));
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
        exponent.remove(0, 1);
    return mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
}

QString formatFloat(const QString& format, double value)
{
    if (format.isEmpty())
        return floatToStr(value);
    const QStringList sections = splitSections(format);
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty())
        return formatSection(sections.at(1), -value, false);
    if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        return formatSection(sections.at(2), value, false);
    return formatSection(sections.at(0), value, true);
}

QString formatArgs(const QString& format, const std::vector<Value>& args)
{
    QString out;
    std::size_t next = 0;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        const int start = i++;
        if (i < format.size() && format.at(i) == QLatin1Char('%')) {
            out += c;
            continue;
        }
        bool left = false;
        int width = 0, precision = -1;
        if (i < format.size() && format.at(i) == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        while (i < format.size() && format.at(i).isDigit())
            width = width * 10 + format.at(i++).digitValue();
        if (i < format.size() && format.at(i) == QLatin1Char('.')) {
            precision = 0;
            ++i;
            while (i < format.size() && format.at(i).isDigit())
                precision = precision * 10 + format.at(i++).digitValue();
        }
        if (i >= format.size())
            badFormat(format.mid(start));
        const QString specifier = format.mid(start, i - start + 1);
        if (next >= args.size())
            badFormat(specifier);
        const Value& arg = args[next++];
        QString text;
        switch (format.at(i).toLower().unicode()) {
            case 'd':
            case 'u': {
                if (!arg.isInteger())
                    badFormat(specifier);
                const qint64 v = arg.integer();
                QString digits = QString::number(v < 0 ? -v : v);
                if (precision > digits.size())
                    digits = QString(precision - digits.size(), QLatin1Char('0')) + digits;
                text = (v < 0 ? QStringLiteral("-") : QString()) + digits;
                break;
            }
            case 'x':
                if (!arg.isInteger())
                    badFormat(specifier);
                text = QString::number(quint64(arg.integer()), 16).toUpper();
                if (precision > text.size())
                    text = QString(precision - text.size(), QLatin1Char('0')) + text;
                break;
            case 's':
                if (!arg.isString())
                    badFormat(specifier);
                text = precision >= 0 ? arg.string().left(precision) : arg.string();
                break;
            case 'f':
            case 'n':
            case 'm': {
                if (!arg.isNumber())
                    badFormat(specifier);
                const double v = arg.number();
                const Decimal d = toDecimal(v, precision < 0 ? 2 : precision);
                QString whole = format.at(i).toLower() == QLatin1Char('f') ? d.whole : grouped(d.whole);
                text = (v < 0 && !d.isZero() ? QStringLiteral("-") : QString()) + whole;
                if (!d.fraction.isEmpty())
                    text += QLatin1Char('.') + d.fraction;
                break;
            }
            case 'e':
                if (!arg.isNumber())
                    badFormat(specifier);
                text = QString::number(arg.number(), 'E', precision < 0 ? 14 : std::max(precision - 1, 0));
                break;
            case 'g':
                if (!arg.isNumber())
                    badFormat(specifier);
                text =
                    precision < 0 ? floatToStr(arg.number()) : QString::number(arg.number(), 'G', precision);
                break;
            default:
                badFormat(specifier);
        }
        out += padded(text, width, left);
    }
    return out;
}

}  // namespace orvane::script
