/*
 * Runs each report window as a local modal dialog, so a call returns only after the user has
 * closed it.
 */
#include "reports/ui/QtReportDialogs.h"

#include "reports/ui/DateRangeInputForm.h"
#include "reports/ui/ReportPreviewForm.h"

namespace orvane::reports {

std::optional<std::pair<QDate, QDate>> QtReportDialogs::chooseDateRange(const QDate& first,
                                                                        const QDate& second)
{
    DateRangeInputForm form(first, second, parent_);
    // Cancelling and closing the window both end here, and the caller gets no range rather than
    // the starting dates.
    if (form.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return std::pair(form.first(), form.second());
}

void QtReportDialogs::preview(const ReportLayout& layout)
{
    ReportPreviewForm form(layout, parent_);
    form.setWindowModality(Qt::ApplicationModal);
    form.exec();
}

}  // namespace orvane::reports
