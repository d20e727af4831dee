/*
 * Scans the rows once, keeps the best row number per item, and lets markFirstExpiring() flag the
 * finished list, so its edits cannot affect the choice.
 */
#include "stock/FirstExpiringLots.h"

#include <QDate>

#include <algorithm>
#include <map>

namespace orvane {

std::vector<int> firstExpiringRows(const RecordSet& rows)
{
    const int icode = rows.fieldIndex(u"icode");
    const int balance = rows.fieldIndex(u"qty_balance");
    const int expiry = rows.fieldIndex(u"expire_date");
    std::map<QString, int> best;  // item -> row
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.valueAt(r, balance).toInt() <= 0 || rows.isNullAt(r, expiry))
            continue;
        const auto [it, added] = best.emplace(rows.valueAt(r, icode).toString(), r);
        // Strictly earlier only: of two lots with the same date, the upper row stays.
        if (!added && rows.valueAt(r, expiry).toDate() < rows.valueAt(it->second, expiry).toDate())
            it->second = r;
    }
    std::vector<int> result;
    for (const auto& [item, row] : best)
        result.push_back(row);
    // The map runs in item order, so the row numbers need sorting.
    std::sort(result.begin(), result.end());
    return result;
}

void markFirstExpiring(RecordSet& rows)
{
    for (const int first : firstExpiringRows(rows)) {
        rows.moveTo(first);
        rows.edit();
        rows.setValue(u"first_expiry", QStringLiteral("Y"));
        rows.post();
    }
    // Without this the flags would remain in the set as pending changes.
    rows.mergeChangeLog();
    rows.first();
}

}  // namespace orvane
