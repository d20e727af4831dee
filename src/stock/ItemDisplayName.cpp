/*
 * Renders one naming pattern twice, as a MySQL expression and as a QString built in memory. Both
 * forms must stay equal character for character, since a name shown from one may be compared with
 * the other.
 */
#include "stock/ItemDisplayName.h"

namespace orvane {

namespace {

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// The code has no ifnull, so a null code makes MySQL's concat, and with it the whole name, null.
QString pattern(const QString& alias, const char* name, const char* strength, const char* units,
                const char* code)
{
    // An alias "s" gives "s.name"; an empty one gives the bare column.
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return QStringLiteral(
               "concat(ifnull(%1%2,\"\"),\" , \",ifnull(%1%3,\" \"),\" \",ifnull(%1%4,\"\"),\" "
               "[\",%1%5,\"]\")")
        .arg(a, QLatin1String(name), QLatin1String(strength), QLatin1String(units), QLatin1String(code));
}

}  // namespace

QString itemDisplayNameSql(const QString& alias)
{
    return pattern(alias, "name", "strength", "units", "icode");
}

QString drugPlanDisplayNameSql(const QString& alias)
{
    return pattern(alias, "name", "content", "unit", "code1");
}

// Name "Para", null strength, units "tab" and code "1" give "Para ,   tab [1]", with three blanks
// after the comma.
QString itemDisplayName(const QVariant& name, const QVariant& strength, const QVariant& units,
                        const QString& icode)
{
    return (isNull(name) ? QString() : name.toString()) + QStringLiteral(" , ") +
           (isNull(strength) ? QStringLiteral(" ") : strength.toString()) + QLatin1Char(' ') +
           (isNull(units) ? QString() : units.toString()) + QStringLiteral(" [") + icode + QLatin1Char(']');
}

}  // namespace orvane
