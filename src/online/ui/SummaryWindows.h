#pragma once

namespace orvane {

class WindowRegistry;

// Registers the online summary browser (DwSummaryCheckPointForm) with the
// main window; it opens the month summary window itself.
void registerSummaryWindows(WindowRegistry& registry);

}  // namespace orvane
