#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace orvane {

// First in, first out: which lots a month's dispensing rows used. The lots
// are offered in the order they entered the sub-stock card (not by expiry);
// each row takes what it still needs from the lot being distributed and
// moves on when it is served. A row served by two lots lists both lot
// numbers, comma-separated, and gets the expiry of the lot that completed
// it; a row the lots cannot complete keeps its partial quantity and no
// expiry. Plain memory: nothing is read or written.
class DispensingAllocation {
public:
    struct Row {
        int qty = 0;
        int allocated = 0;  // taken from lots so far
        QString lotNos;     // "L1" or "L1,L2"
        QDate expire;       // null until the row is served
    };
    struct Lot {
        QString lotNo;
        int qty = 0;
        QDate expire;
    };

    explicit DispensingAllocation(const std::vector<int>& quantities);

    // Distributes `qty` of one lot from the current row on; returns what is
    // left of it when the rows run out (0 when they do not).
    int distribute(const QString& lotNo, int qty, const QDate& expire = {});
    // Every lot in order, from the first row, after clearing what an earlier
    // run allocated, so that running it again gives the same result.
    void distributeAll(const std::vector<Lot>& lots);
    // Continues a later distribute() from the first row.
    void restart() { current_ = 0; }

    const std::vector<Row>& rows() const { return rows_; }
    std::size_t currentRow() const { return current_; }

private:
    std::vector<Row> rows_;
    std::size_t current_ = 0;
};

}  // namespace orvane
