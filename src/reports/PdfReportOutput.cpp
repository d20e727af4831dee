/*
 * Hands a finished layout to the PDF writer, then keeps its page count; a failed write leaves the
 * earlier count.
 */
#include "reports/PdfReportOutput.h"

#include "reports/ReportPdfWriter.h"

namespace orvane::reports {

void PdfReportOutput::preview(const ReportLayout& layout)
{
    ReportPdfWriter::write(layout, path_);
    pages_ = int(layout.pages.size());
}

}  // namespace orvane::reports
