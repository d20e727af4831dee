#pragma once

#include "core/source/DataSource.h"

#include <QDate>
#include <QStringList>

#include <array>
#include <vector>

namespace orvane {

// The figures of a unit's dashboard beside the home page, read from its
// department on the data-centre server (`dw`, which outlives the object):
//
// - items at or below their minimum: active items of the department with a
//   minimum above 0 whose latest summary balance (the requisition's
//   "คงเหลือ") is at or below it; an item without a summary line has 0;
// - lots expiring within three months: lots of each item's latest summary
//   with a balance above 0 whose expiry date is at most three months after
//   today (lots already expired included: they need action first);
// - months not yet closed: the months after the department's latest summary
//   up to the month before today (without any summary: from the month of its
//   first receipt; none: 0);
// - requisitions waiting at the hospital: confirmed (approve_yn "Y") and not
//   yet issued;
// - issues waiting to be received: the hospital's issues to the department
//   without a receipt;
// and the last twelve closed months' HIS dispensing (hosxp_out of the
// summaries) of the ten items dispensed most over them.
// Server errors are DatabaseError.
class UnitDashboard {
public:
    enum Count {
        BelowMinimum,
        ExpiringLots,
        MonthsNotClosed,
        RequisitionsWaiting,
        IssuesWaiting,
        CountKinds
    };
    using Counts = std::array<int, CountKinds>;

    struct Series {
        QString icode;
        QString name;
        std::vector<int> perMonth;  // one figure per month of Chart::months
    };
    struct Chart {
        QStringList months;         // BE year and month, oldest first ("256612")
        std::vector<Series> items;  // most dispensed first
    };

    // The caption of a count and the main command that opens its window.
    static QString caption(Count count);
    static QString commandId(Count count);

    UnitDashboard(DataSource& dw, qint64 departmentId) : dw_(dw), departmentId_(departmentId) {}

    Counts counts(const QDate& today = QDate::currentDate());
    Chart dispensing(const QDate& today = QDate::currentDate(), int items = 10, int months = 12);

private:
    int belowMinimum();
    int expiringLots(const QDate& today);
    int monthsNotClosed(const QDate& today);

    DataSource& dw_;
    qint64 departmentId_;
};

}  // namespace orvane
