#pragma once

#include "core/source/DataSource.h"

#include <QDate>
#include <QSet>

namespace orvane::demo {

// The hospital's local sub-stock (department 1, "คลังย่อยห้องจ่ายยา") in its
// own database: its items, who may issue from it, its receivers, a receipt
// of main-store lots each month with the lots' card lines, the hospital's
// dispensing of those drugs, an issue and a count this month, and its past
// months closed with the summary's own computation (all but the latest
// locked). Needs the main store's receipts (DemoData::fillHospital). At a
// scale (DemoOptions::scale) each receipt takes 200 x scale items instead of
// ten and the dispensing grows with it.
class DemoSubStock {
public:
    DemoSubStock(QDate today, int months, int scale = 0) : today_(today), months_(months), scale_(scale) {}

    void fill(DataSource& hospital);

private:
    struct Lot {
        qint64 mainLotId;
        qint64 receiptLineId;
        QString icode;
        QString lotNo;
        int qty;
    };

    void fillReference(DataSource& db);
    void receive(DataSource& db, const QDate& date, int round);
    void dispense(DataSource& db, const QDate& from);
    void closeMonths(DataSource& db);
    void issueAndCount(DataSource& db);

    QDate today_;
    int months_;
    int scale_;
    std::vector<Lot> lots_;
    QSet<qint64> received_;  // main-store lots already received: each enters the sub-stock once
};

}  // namespace orvane::demo
