#pragma once

#include "reports/ReportLayout.h"

#include <QString>

class QPainter;

namespace orvane::reports {

// Paints laid-out pages. The same code serves the PDF file, the printer and
// the preview: the caller's painter works in its device's pixels and the
// renderer scales from the layout's millimetres.
class ReportRenderer {
public:
    // Paints one page with the sheet's top-left corner at the painter's
    // origin, on a device of `dotsPerInch` (both directions).
    static void paintPage(QPainter& painter, const ReportLayout& layout, int page, double dotsPerInch);

    // Writes every page to a PDF file; throws std::runtime_error when the
    // file cannot be written.
    static void writePdf(const ReportLayout& layout, const QString& path);
};

}  // namespace orvane::reports
