/*
 * Converts between the stored sqlparam text and ParameterEntry values. parse() cuts the text at
 * "|" and each piece at "^"; join() rebuilds it from caption, position and value and ignores raw.
 * A position stays text until start() or length() is called, so a malformed one passes through
 * parse() and throws only there.
 */
#include "reports/ParameterEntry.h"

#include "core/util/TextHelpers.h"
#include "reports/ReportError.h"

#include <QStringList>

namespace orvane::reports {

namespace {

int positionPart(const QString& position, int part)
{
    // Splitting at every "-" also rules out negative numbers: "7-1" gives 7 and 1, but "-7-1"
    // makes three parts and is refused.
    const QStringList parts = position.split('-');
    bool ok = parts.size() == 2;
    const int v = ok ? parts[part].trimmed().toInt(&ok) : 0;
    if (!ok) {
        throw ReportError(QStringLiteral("'%1' is not a valid parameter position (start-length)")
                              .arg(position)
                              .toStdString());
    }
    return v;
}

QString token(const QString& separator, const QString& text, int n)
{
    // A token that comes back as a single space is stored as empty text.
    const QString t = GetToken(separator, text, n);
    return t == QLatin1String(" ") ? QString() : t;
}

}  // namespace

int ParameterEntry::start() const
{
    return positionPart(position, 0);
}

int ParameterEntry::length() const
{
    return positionPart(position, 1);
}

std::vector<ParameterEntry> ParameterEntry::parse(const QString& sqlparam, bool trimmed)
{
    std::vector<ParameterEntry> entries;
    for (int n = 1; n <= 10; ++n) {
        QString raw = GetToken(QStringLiteral("|"), sqlparam, n);
        if (trimmed) {
            raw = raw.trimmed();
            if (raw.isEmpty()) {
                continue;
            }
        } else if (raw == QLatin1String(" ")) {
            continue;
        }
        entries.push_back({raw, token(QStringLiteral("^"), raw, 1), token(QStringLiteral("^"), raw, 2),
                           token(QStringLiteral("^"), raw, 3)});
    }
    return entries;
}

QString ParameterEntry::join(const std::vector<ParameterEntry>& entries)
{
    QStringList parts;
    for (const ParameterEntry& e : entries) {
        parts << e.caption + '^' + e.position + '^' + e.value;
    }
    return parts.join('|');
}

}  // namespace orvane::reports
