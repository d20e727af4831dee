#pragma once

#include "core/source/DataSource.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <vector>

namespace orvane {

// A unit's consumption-based order suggestion per item, beside the
// requisition's minimum - balance:
//
//   suggested = max(0, ceil(AMC x target months - usable stock))
//
// AMC, the average monthly consumption, comes from the unit's last three
// closed months (the three newest months with a period summary of the
// department before the month of the requisition). A month's consumption of
// an item is what left the stock: HIS dispensing plus issues to other
// receivers (hosxp_out + qty_out over the item's summary lines).
//
// A month in which the item ran out says less than the patients needed. The
// summaries do not record days out of stock, only the month's end, so a month
// counts as a stock-out month when the item closed at 0 or below (the HIS
// dispensing beyond the lots also ends below 0), or when the item had no
// summary line at all that month (no stock to use). The average is
// taken over the months without a stock-out; when every month was one, it is
// the largest of them (each of them understates the need). No closed month:
// AMC 0.
//
// Usable stock is the item's lots in its latest summary not after the
// requisition's month (the balance the requisition shows, lot by lot), used
// first expiry first at the AMC from the requisition's date: a lot counts
// only for what can be used before it expires (a lot expiring in 1.5 months
// at an AMC of 100, after 100 units of older lots, offers 50). Expired lots
// count 0; lots without an expiry date count in full; lots below zero reduce
// the total. With an AMC of 0 every lot not yet expired counts in full.
// A month is 365.25 / 12 days.
//
// The target months are a setting per unit (table dw_department_setting on the
// data-centre server), 2 when none is set.
class ConsumptionSuggestion {
public:
    static constexpr int kDefaultTargetMonths = 2;
    static constexpr int kMonthsAveraged = 3;

    struct Month {
        QString period;  // BE year and month, "256702"
        int used = 0;
        bool stockOut = false;
    };
    struct Lot {
        int quantity = 0;
        QDate expiry;  // null: no expiry date
    };
    struct Item {
        QString icode;
        std::vector<Month> months;  // the closed months, newest first
        std::vector<Lot> lots;
        double amc = 0;
        int stock = 0;  // sum of the lots
        int usable = 0;
        int suggested = 0;
    };

    // The formula, on figures already read.
    static double averageMonthlyConsumption(const std::vector<Month>& months);
    static int usableStock(std::vector<Lot> lots, double amc, const QDate& asOf);
    static int suggestedQuantity(double amc, int targetMonths, int usable);

    // Reads of the department's summaries on `dw` (which outlives the object).
    ConsumptionSuggestion(DataSource& dw, qint64 departmentId) : dw_(dw), departmentId_(departmentId) {}

    // Computes every item of the department that has a summary line in the
    // closed months or a lot in stock, for a requisition dated `asOf`.
    // DatabaseError from the server.
    void compute(const QDate& asOf);

    int targetMonths() const { return targetMonths_; }
    // The closed months averaged, newest first ("256702").
    const QStringList& closedMonths() const { return closedMonths_; }
    const std::vector<Item>& items() const { return items_; }
    // The item's figures; nullptr when the unit has none for it.
    const Item* item(const QString& icode) const;

    // The unit's target months: the stored setting, or the default.
    static int readTargetMonths(DataSource& dw, qint64 departmentId);
    // Stores it; UserError unless 1 to 24.
    static void writeTargetMonths(DataSource& dw, qint64 departmentId, int months);

private:
    void readMonths(const QString& beforePeriod);
    void readLots(const QString& notAfterPeriod);

    DataSource& dw_;
    qint64 departmentId_;
    int targetMonths_ = kDefaultTargetMonths;
    QStringList closedMonths_;
    std::vector<Item> items_;
    QHash<QString, std::size_t> index_;
    Item& itemFor(const QString& icode);
};

}  // namespace orvane
