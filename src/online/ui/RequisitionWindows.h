#pragma once

namespace orvane {

class WindowRegistry;

// Registers the online requisition and online product setup windows
// (DwPrListForm, DWProductSubStockConfigForm) with the main window.
void registerRequisitionWindows(WindowRegistry& registry);

}  // namespace orvane
