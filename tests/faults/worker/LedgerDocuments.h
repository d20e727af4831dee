#pragma once

#include "core/source/DataSource.h"
#include "stock/CardMovement.h"

#include <vector>

namespace orvane::test {

// A main-store receipt or issue as the save worker writes it: the header,
// its lines and their stock card movements (store 1, items 9000001...).
struct LedgerDocument {
    std::vector<CardMovement> movements;
    std::vector<DeltaTarget> deltas;  // header, then lines
};

// A receipt `id` of `lines` lines over `items` items; line k (1-based) has
// the key id * 1000 + k and is its own lot of 100.
LedgerDocument ledgerReceipt(DataSource& source, qint64 id, int lines, int items);
// An issue `id` of one unit from each of `lots` (receipt line keys).
LedgerDocument ledgerIssue(DataSource& source, qint64 id,
                           const std::vector<std::pair<qint64, QString>>& lots);

QString ledgerItem(int index);  // "9000001" ...

}  // namespace orvane::test
