/*
 * Turns a QVariant into export text by switching on its stored type; an invalid value gives an
 * empty string.
 */
#include "core/data/ValueText.h"

#include <QDateTime>
#include <QLocale>

namespace orvane {

QString exportValueText(const QVariant& value)
{
    if (!value.isValid())
        return {};
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            // Format 'f' keeps 1000000 from becoming 1e+06, and the shortest precision avoids
            // padding.
            return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        default:
            return value.toString();
    }
}

}  // namespace orvane
