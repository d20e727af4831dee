#pragma once

namespace orvane {

class WindowRegistry;

// Registers the unit administrator's data-centre tools with the main
// window: the drug list for the unit (DwDrug4PCUForm) and the data-centre
// SQL tool (DwSQLQueryForm).
void registerUnitToolWindows(WindowRegistry& registry);

}  // namespace orvane
