#pragma once

#include "reports/ReportLayout.h"

#include <QString>

namespace orvane::reports {

// Writes laid-out pages to a PDF file of its own making: text as the
// glyphs of Qt's text layout in fonts embedded once per document, lines,
// rectangles and images, each page's operators deflated in one pass. It
// draws what ReportRenderer paints, without a paint engine in between (the
// printer and the preview keep ReportRenderer).
class ReportPdfWriter {
public:
    // Throws std::runtime_error when the file cannot be written.
    static void write(const ReportLayout& layout, const QString& path);
};

}  // namespace orvane::reports
