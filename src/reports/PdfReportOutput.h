#pragma once

#include "reports/ReportDialogs.h"

#include <QString>

namespace orvane::reports {

// The windows of a print with nobody to see them (scheduled reports, the
// command line): the date-range dialog keeps the values it is given, and
// the preview writes the report to one PDF file.
class PdfReportOutput : public ReportDialogs {
public:
    explicit PdfReportOutput(QString path) : path_(std::move(path)) {}

    std::optional<std::pair<QDate, QDate>> chooseDateRange(const QDate&, const QDate&) override
    {
        return std::nullopt;
    }
    // Throws std::runtime_error when the file cannot be written.
    void preview(const ReportLayout& layout) override;

    // Pages written by the last preview; 0 before any.
    int pages() const { return pages_; }

private:
    QString path_;
    int pages_ = 0;
};

}  // namespace orvane::reports
