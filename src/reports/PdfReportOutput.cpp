#include "reports/PdfReportOutput.h"

#include "reports/ReportRenderer.h"

namespace orvane::reports {

void PdfReportOutput::preview(const ReportLayout& layout)
{
    ReportRenderer::writePdf(layout, path_);
    pages_ = int(layout.pages.size());
}

}  // namespace orvane::reports
