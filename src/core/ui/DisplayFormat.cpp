#include "core/ui/DisplayFormat.h"

#include <QStringList>

#include <cmath>

namespace orvane {

DisplayFormat::DisplayFormat(const QString& pattern) : pattern_(pattern) {}

QString DisplayFormat::format(double value) const
{
    if (pattern_.isEmpty())
        return QString::number(value, 'g', 15);
    const QStringList sections = pattern_.split(u';');
    if (value == 0.0 && sections.size() > 2 && !sections[2].isEmpty())
        return formatSection(sections[2], 0.0);
    if (value < 0.0 && sections.size() > 1 && !sections[1].isEmpty())
        return formatSection(sections[1], -value);
    return formatSection(sections[0], value);
}

QString DisplayFormat::formatSection(const QString& section, double value)
{
    // The digit placeholders form one run; what stands before and after it
    // is shown as written.
    const auto isPlaceholder = [](QChar c) { return c == u'0' || c == u'#' || c == u',' || c == u'.'; };
    qsizetype start = 0;
    while (start < section.size() && !isPlaceholder(section[start]))
        ++start;
    qsizetype end = start;
    while (end < section.size() && isPlaceholder(section[end]))
        ++end;
    const QString prefix = section.left(start);
    const QString suffix = section.mid(end);
    const QString digits = section.mid(start, end - start);

    const bool grouping = digits.contains(u',');
    const qsizetype point = digits.indexOf(u'.');
    int fixed = 0;
    int optional = 0;
    if (point >= 0) {
        for (QChar c : digits.mid(point + 1)) {
            if (c == u'0')
                ++fixed;
            else if (c == u'#')
                ++optional;
        }
    }
    const int decimals = fixed + optional;
    const double rounded = std::round(std::abs(value) * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    QString text = QString::number(rounded, 'f', decimals);
    if (optional > 0) {
        qsizetype keep = text.size() - optional;
        while (text.size() > keep && text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (grouping) {
        qsizetype intEnd = text.indexOf(u'.');
        if (intEnd < 0)
            intEnd = text.size();
        for (qsizetype i = intEnd - 3; i > 0; i -= 3)
            text.insert(i, u',');
    }
    const bool negative = value < 0.0 && rounded != 0.0;
    return prefix + (negative ? QStringLiteral("-") : QString()) + text + suffix;
}

}  // namespace orvane
