#pragma once

#include "reports/ReportLayout.h"

class QPainter;

namespace orvane::reports {

// Paints laid-out pages on the printer and the preview (a PDF file is
// written by ReportPdfWriter): the caller's painter works in its device's
// pixels and the renderer scales from the layout's millimetres.
class ReportRenderer {
public:
    // Paints one page with the sheet's top-left corner at the painter's
    // origin, on a device of `dotsPerInch` (both directions).
    static void paintPage(QPainter& painter, const ReportLayout& layout, int page, double dotsPerInch);
};

}  // namespace orvane::reports
