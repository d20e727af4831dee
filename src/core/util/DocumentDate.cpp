/*
 * Lets a date through silently when it is unset or near today, and otherwise leaves the decision
 * to the user.
 */
#include "core/util/DocumentDate.h"

#include "core/util/ThaiCalendar.h"
#include "core/util/UiServices.h"

namespace orvane::DocumentDate {

const QString kFarFromToday = QStringLiteral(
    "วันที่เอกสาร %1 ห่างจากวันนี้เกินหนึ่งปี เอกสารจะไม่แสดงในรายการของวันล่าสุด\n"
    "ต้องการบันทึกด้วยวันที่นี้หรือไม่?");

bool confirm(const QDate& date, UiServices& ui, const QDate& today)
{
    // Both ends count as near: with today 15 June 2024, 15 June 2023 passes and 14 June 2023 asks.
    if (!date.isValid() || (date >= today.addYears(-1) && date <= today.addYears(1)))
        return true;
    const QString shown = QStringLiteral("%1/%2/%3")
                              .arg(date.day(), 2, 10, QLatin1Char('0'))
                              .arg(date.month(), 2, 10, QLatin1Char('0'))
                              .arg(buddhistYear(date.year()));
    return ui.confirm(kFarFromToday.arg(shown));
}

}  // namespace orvane::DocumentDate
