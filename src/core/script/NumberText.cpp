/*
 * Converts numbers to text and back for scripts. The parse functions trim their input and answer
 * nullopt for bad text, leaving the reaction to the caller, whereas bankersRound and formatArgs
 * throw ScriptError. formatArgs walks the format once, takes arguments in order and builds the
 * text of each before padding it; it falls back on floatToStr for floating values without a
 * precision.
 */
#include "core/script/NumberText.h"

#include "core/script/ScriptError.h"
#include "core/util/NumberFormat.h"

#include <cmath>

namespace orvane::script {

namespace {

// Does not return, so the checks in formatArgs can call it and go on as if the argument had the
// right type.
[[noreturn]] void badFormat(const QString& specifier)
{
    throw ScriptError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(specifier),
                      QStringLiteral("EConvertError"));
}

QString padded(const QString& text, int width, bool left)
{
    // The width is a minimum: longer text is returned whole, never cut.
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
    // The $ prefix is taken off by hand and the rest read in base 16: "$1F" gives 31 and "-$10"
    // gives -16. Empty text enters no branch that could set ok, so it ends as nullopt.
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
    // The limit lies just under 2^63, about 9.22e18, because casting a larger value to qint64 is
    // undefined in C++.
    if (!std::isfinite(value) || std::fabs(value) > 9.2e18)
        throw ScriptError(QStringLiteral("Invalid floating point operation"), QStringLiteral("EInvalidOp"));
    // nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5
    // gives 4.
    return qint64(std::nearbyint(value));
}

QString floatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Qt writes large and tiny values as "1e+20" or "1e-07". The steps below drop the plus sign
    // and the leading zeros, giving "1E20" and "1E-7".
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
    return format.isEmpty() ? floatToStr(value) : formatNumber(format, value);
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
        // A precision of -1 means that none was written; a dot without digits counts as 0.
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
        // Too few arguments is an error, while extra ones are left unread.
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
                // Precision pads with zeros before the sign goes on, width with spaces afterwards:
                // %8.3d of -7 becomes "007", then "-007", then gets four spaces in front.
                if (precision > digits.size())
                    digits = QString(precision - digits.size(), QLatin1Char('0')) + digits;
                text = (v < 0 ? QStringLiteral("-") : QString()) + digits;
                break;
            }
            case 'x':
                if (!arg.isInteger())
                    badFormat(specifier);
                // The cast shows a negative value as 64-bit two's complement, so -1 prints as
                // sixteen F digits.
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
                const DecimalDigits d = roundedDigits(v, precision < 0 ? 2 : precision);
                QString whole =
                    format.at(i).toLower() == QLatin1Char('f') ? d.whole : groupThousands(d.whole);
                // The sign is dropped when the rounded digits are zero, so -0.001 at two decimals
                // shows no minus.
                text = (v < 0 && !d.isZero() ? QStringLiteral("-") : QString()) + whole;
                if (!d.fraction.isEmpty())
                    text += QLatin1Char('.') + d.fraction;
                break;
            }
            case 'e':
                if (!arg.isNumber())
                    badFormat(specifier);
                // Precision counts significant digits, one of which stands before the point, hence
                // the minus one: %.3e of 1234.5 gives 1.23E+03.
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
