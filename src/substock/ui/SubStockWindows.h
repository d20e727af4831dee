#pragma once

namespace orvane {

class WindowRegistry;

// The windows of the local sub-stock: receipts, issues, the product list,
// the month summaries and the issuing permissions.
void registerSubStockWindows(WindowRegistry& registry);

}  // namespace orvane
