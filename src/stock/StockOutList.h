#pragma once

#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

#include <QDate>

namespace orvane {

// The issues of the main stores to sub-stocks (StockOutForm): issues dated
// within two days, or every issue no sub-stock has received yet, each with
// receive = "Y" once a sub-stock receipt refers to it; and the lines of the
// issue clicked with the item's newest receipt price and the lot's expiry.
// The references outlive the list.
class StockOutList {
public:
    static const QString kReport;  // "CUSTOM-STOCK-OUT"

    StockOutList(DataSource& source, UiServices& ui) : source_(source), ui_(ui) {}

    void show(const QDate& from, const QDate& to, bool allWaiting);
    void showLines(qint64 issueId);
    RecordSet& issues() { return issues_; }
    const RecordSet& issues() const { return issues_; }
    RecordSet& lines() { return lines_; }
    const RecordSet& lines() const { return lines_; }

    // "เพิ่มรายการย่อย": only while no sub-stock has received the issue.
    bool canAddLines(qint64 issueId);

private:
    DataSource& source_;
    UiServices& ui_;
    RecordSet issues_;
    RecordSet lines_;
};

}  // namespace orvane
