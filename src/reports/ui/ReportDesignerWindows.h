#pragma once

namespace orvane {

class WindowRegistry;

// "ReportDesignerForm" (local) and "DWReportDesignerForm" (the data-centre
// server, after the tool passcode the command asks for).
void registerReportDesignerWindows(WindowRegistry& registry);

}  // namespace orvane
