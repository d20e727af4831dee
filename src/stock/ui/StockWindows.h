#pragma once

namespace orvane {

class WindowRegistry;

// Registers the main store's windows with the main window: its items
// (ProductListForm), receipts (StockInListForm), issues (StockOutForm), the
// adjustment (StockAdjustForm, which from the ribbon first asks for the lot)
// and the expiry alert (ExpireAlertForm).
void registerStockWindows(WindowRegistry& registry);

}  // namespace orvane
