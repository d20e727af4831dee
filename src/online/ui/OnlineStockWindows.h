#pragma once

namespace orvane {

class WindowRegistry;

// Registers the windows of the unit's online sub-stock movements with the
// main window: receipts (DwSubStockInListForm, DwSubStockInListIncomeForm)
// and issues (DWSubStockOutForm).
void registerOnlineStockWindows(WindowRegistry& registry);

}  // namespace orvane
