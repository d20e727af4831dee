#include "exports/ExportText.h"

#include "core/data/RecordSet.h"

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
            return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        default:
            return value.toString();
    }
}

QString rowText(const RecordSet& rows)
{
    QString text;
    for (int r = 0; r < rows.rowCount(); ++r) {
        for (int f = 0; f < rows.fieldCount(); ++f) {
            if (f > 0)
                text += u'|';
            text += exportValueText(rows.valueAt(r, f)).trimmed();
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

}  // namespace orvane
