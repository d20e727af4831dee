#pragma once

#include "core/source/DataSource.h"

#include <QDateTime>
#include <QStringList>

namespace orvane {

class StockCardPosting;

// The hospital side of an online requisition, for administrators and demos:
// accepting it and issuing goods against it from the hospital store's lots,
// on the data-centre database (`source`, which outlives the object).
class RequisitionAcceptance {
public:
    struct Result {
        qint64 stockoutId = 0;  // 0 when nothing was issued
        QString docNo;
        int lines = 0;
        QStringList shortages;  // "icode: asked n, issued m" for items short of stock
    };

    explicit RequisitionAcceptance(DataSource& source) : source_(source) {}

    // Marks the requisition accepted (accept_yn "Y", accept_date, accept_staff)
    // and, with `issue`, creates the store's issue in the same transaction:
    // a ds_stockout carrying the requisition's id and, per requested item,
    // lines taken from the store's lots with stock, first expiry first, each
    // priced at the lot's unit cost; their main-stock card lines are posted
    // with the issue. Items without enough stock are issued what there is.
    // What is issued is decided under the posting's locks: the lots' stock
    // and "not yet issued" are read inside the save's transaction.
    // Throws UserError when the requisition does not exist, has no store, or
    // (with `issue`) was already issued; DatabaseError from the database.
    Result accept(qint64 requisitionId, const QString& staff, bool issue,
                  const QDateTime& when = QDateTime::currentDateTime());

private:
    struct Requisition {
        qint64 id = 0;
        qint64 warehouseId = 0;
        qint64 departmentId = 0;
        DeltaTarget acceptance;
        std::vector<std::pair<QString, int>> asked;  // icode, quantity, in the requisition's order
    };
    struct Lot {
        qint64 id = 0;
        QString lotNo;
        int available = 0;
        double unitCost = 0;
    };
    struct Take {
        QString icode;
        Lot lot;
        int qty = 0;
    };

    Requisition read(qint64 requisitionId, const QString& staff, const QDate& acceptDate);
    std::vector<Lot> lotsFirstExpiry(qint64 warehouseId, const QString& icode);
    std::vector<Take> plan(const Requisition& requisition, Result& result);
    std::vector<DeltaTarget> post(const Requisition& requisition, const std::vector<Take>& takes,
                                  const QString& staff, const QDateTime& when, StockCardPosting& posting,
                                  Result& result);

    DataSource& source_;
};

}  // namespace orvane
