#pragma once

#include "core/source/DataSource.h"

#include <QDate>

namespace orvane::demo {

// What a store workstation of the demo hospital needs on top of the main
// store's receipts and issues (DemoData::fillHospital): its users (admin
// and the store keeper "store"), a delivery whose lots are past or near
// their expiry, with VAT and free goods, and a count that corrected one of
// those lots. Written through StockCardPosting like the windows' saves.
void fillMainStore(DataSource& hospital, const QDate& today, const QString& password);

}  // namespace orvane::demo
