#pragma once

namespace orvane {

class WindowRegistry;

// The report windows, local and over the data-centre server: the list
// windows "ReportForm" and "DwReportForm", and the designers
// "ReportDesignerForm" and "DWReportDesignerForm" (after the tool passcode
// the command asks for).
void registerReportWindows(WindowRegistry& registry);

}  // namespace orvane
