#pragma once

#include "reports/ReportLayout.h"

#include <QDate>

#include <optional>
#include <utility>

namespace orvane::reports {

// The windows a print opens, as the printing rules need them: the date-range
// dialog "Choose Date" (ตกลง gives the two dates, ยกเลิก nullopt; it does not
// check their order) and the preview, from which the user prints or saves.
class ReportDialogs {
public:
    virtual ~ReportDialogs() = default;
    virtual std::optional<std::pair<QDate, QDate>> chooseDateRange(const QDate& first,
                                                                   const QDate& second) = 0;
    virtual void preview(const ReportLayout& layout) = 0;
};

}  // namespace orvane::reports
