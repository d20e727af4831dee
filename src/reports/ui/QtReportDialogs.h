#pragma once

#include "reports/ReportDialogs.h"

class QWidget;

namespace orvane::reports {

// The report windows on screen: DateRangeInputForm and a modal
// ReportPreviewForm, over the given parent window.
class QtReportDialogs : public ReportDialogs {
public:
    explicit QtReportDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<std::pair<QDate, QDate>> chooseDateRange(const QDate& first, const QDate& second) override;
    void preview(const ReportLayout& layout) override;

private:
    QWidget* parent_;
};

}  // namespace orvane::reports
