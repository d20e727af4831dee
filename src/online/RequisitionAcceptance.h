#pragma once

#include "core/source/DataSource.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace orvane {

class StockCardPosting;

// The hospital side of an online requisition, for administrators and demos:
// accepting it and issuing goods against it from the hospital store's lots,
// on the data-centre database (`source`, which outlives the object).
class RequisitionAcceptance {
public:
    // One line of an issue: a quantity of an item from one of the store's
    // lots (a receipt line), with what the lot held when it was read.
    struct IssueLine {
        QString icode;
        qint64 lotId = 0;
        QString lotNo;
        QDate expiry;  // null: no expiry date
        int available = 0;
        double unitCost = 0;
        int qty = 0;
    };
    // What an issue of the requisition would be now: lines first expiry
    // first, and the items short of stock.
    struct Proposal {
        std::vector<IssueLine> lines;
        QStringList shortages;  // "icode: asked n, issued m"
    };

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

    // The issue accept() would make now, for the store's staff to review and
    // edit; nothing is written or locked. UserError as accept().
    Proposal propose(qint64 requisitionId);

    // Accepts and issues the given lines as they are (edited quantities;
    // lines of 0 are left out). Under the posting's locks each lot is checked
    // against its balance now (UserError naming the item and lot), and the
    // requisition must not be issued yet. UserError as accept(), also when no
    // line is left to issue.
    Result acceptWithLines(qint64 requisitionId, const QString& staff, const std::vector<IssueLine>& lines,
                           const QDateTime& when = QDateTime::currentDateTime());

private:
    struct Requisition {
        qint64 id = 0;
        qint64 warehouseId = 0;
        qint64 departmentId = 0;
        DeltaTarget acceptance;
        std::vector<std::pair<QString, int>> asked;  // icode, quantity, in the requisition's order
    };
    Requisition read(qint64 requisitionId, const QString& staff, const QDate& acceptDate);
    std::vector<IssueLine> lotsFirstExpiry(qint64 warehouseId, const QString& icode);
    std::vector<IssueLine> plan(const Requisition& requisition, QStringList& shortages);
    std::vector<DeltaTarget> post(const Requisition& requisition, const std::vector<IssueLine>& lines,
                                  const QString& staff, const QDateTime& when, StockCardPosting& posting,
                                  Result& result);
    Result issue(const Requisition& requisition, const QString& staff, const QDateTime& when,
                 const std::vector<IssueLine>* given);

    DataSource& source_;
};

}  // namespace orvane
