/*
 * Turns column definitions into the type text used in statements and a signature for comparing
 * columns, and finds tables and columns by name whatever their letter case.
 */
#include "maintenance/StructureDefinition.h"

namespace orvane {

namespace {

bool sized(const QString& type)
{
    return type.compare(QLatin1String("varchar"), Qt::CaseInsensitive) == 0 ||
           type.compare(QLatin1String("char"), Qt::CaseInsensitive) == 0;
}

bool isDouble(const QString& type)
{
    return type.compare(QLatin1String("double"), Qt::CaseInsensitive) == 0;
}

template <typename T>
const T* byName(const std::vector<T>& items, const QString& name)
{
    // A linear search in which the first match wins; nullptr means there is no such name. The
    // pointer leads into the vector, so it holds only until the vector changes.
    for (const T& item : items)
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

}  // namespace

QString ColumnDefinition::sqlType() const
{
    if (sized(type))
        return QStringLiteral("%1(%2)").arg(type).arg(width);
    if (isDouble(type) && !precisionText.isEmpty())
        return QStringLiteral("%1(%2)").arg(type, precisionText);
    return type;
}

QString ColumnDefinition::signature() const
{
    // The width of a type other than char and varchar is left out, so nullable int columns with
    // widths 10 and 11 both give "int::YES" and count as equal.
    QString size;
    if (sized(type))
        size = QString::number(width);
    else if (isDouble(type))
        size = precisionText;
    return QStringList{type.toLower(), size, nullable ? QStringLiteral("YES") : QStringLiteral("NO")}.join(
        QLatin1Char(':'));
}

QStringList TableDefinition::primaryKey() const
{
    QStringList key;
    for (const ColumnDefinition& c : columns)
        if (c.primary)
            key << c.name;
    return key;
}

const ColumnDefinition* TableDefinition::column(const QString& name) const
{
    return byName(columns, name);
}

const TableDefinition* StructureDefinition::table(const QString& name) const
{
    return byName(tables, name);
}

QStringList StructureDefinition::tableNames() const
{
    QStringList names;
    for (const TableDefinition& t : tables)
        names << t.name;
    return names;
}

}  // namespace orvane
