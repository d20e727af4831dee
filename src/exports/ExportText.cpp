/*
 * Puts the bar before each field but the first, so a blank cell keeps its place: the cells "a", "
 * " and "c" give "a||c".
 */
#include "exports/ExportText.h"

#include "core/data/RecordSet.h"
#include "core/data/ValueText.h"

namespace orvane {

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
