#pragma once

#include "core/source/DataSource.h"
#include "online/MonthSummaryRequest.h"
#include "online/SummaryLine.h"

#include <QHash>

#include <vector>

namespace orvane {

// What a month summary reads, each in one statement over the unit's
// department (or the one item of the request). `dw` is the data-centre
// server, `local` the unit's own database holding the HIS's opitemrece.
// Server errors are DatabaseError; nothing falls back to 0 on a failed read.
namespace summaryread {

// The previous calendar month's lines of the unit, found by period (not by
// code), oldest receipt line first within an item: balance and
// unit_balance_price_avg. The lot number is the receipt line's, trimmed.
std::vector<LotFigures> broughtForward(DataSource& dw, const MonthSummaryRequest& request);
// The receipt lines of the unit dated in the month: qty_in and in_price.
std::vector<LotFigures> receipts(DataSource& dw, const MonthSummaryRequest& request);
// The month's issues of the unit summed per receipt line: qty_out and the
// receipt line's in_price.
std::vector<LotFigures> issues(DataSource& dw, const MonthSummaryRequest& request);

// The saved lines of a unit's summary, all items but `exceptIcode`.
std::vector<SummaryLine> savedLines(DataSource& dw, const QString& code, qint64 departmentId,
                                    const QString& exceptIcode = {});

// The code under which the HIS records an item's dispensing: the paired HIS
// code (pcu_icode of the unit's ds_subproduct row) when it has one, else the
// item's own code. For every item of the unit at once, and for one.
QHash<QString, QString> hisCodes(DataSource& dw, qint64 departmentId);
QString hisCode(DataSource& dw, qint64 departmentId, const QString& icode);

// The quantity the HIS dispensed in the month (opitemrece by rxdate), per HIS
// code for a set of codes at once, and for one code.
QHash<QString, qint64> dispensed(DataSource& local, const QStringList& codes, const MonthWindow& window);
qint64 dispensed(DataSource& local, const QString& code, const MonthWindow& window);

}  // namespace summaryread

}  // namespace orvane
