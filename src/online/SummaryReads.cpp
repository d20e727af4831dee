/*
 * Fetches the figures a month summary is computed from and turns rows into the types its steps
 * work on. Lots, saved lines and item code pairings come from the data-centre source, dispensed
 * quantities from the local one. The lot queries share one row shape, which a single converter
 * reads by position. Reads by window include its begin and exclude its end, so adjoining windows
 * do not count a row twice.
 */
#include "online/SummaryReads.h"

#include "stock/IssueLimit.h"

#include <QSet>

namespace orvane::summaryread {

namespace {

// Rows of (lot, icode, lot_no, expire_date, quantity, price).
std::vector<LotFigures> lotFigures(const RecordSet& rows)
{
    std::vector<LotFigures> result;
    result.reserve(std::size_t(rows.rowCount()));
    for (int r = 0; r < rows.rowCount(); ++r) {
        LotFigures f;
        f.lotId = rows.valueAt(r, 0).toLongLong();
        f.icode = rows.valueAt(r, 1).toString();
        f.lotNo = rows.valueAt(r, 2).toString();
        f.expireDate = rows.valueAt(r, 3).toDate();
        // Null stays an empty optional, so a summary line can keep the column null instead of 0.
        if (!rows.isNullAt(r, 4))
            f.quantity = rows.valueAt(r, 4).toInt();
        if (!rows.isNullAt(r, 5))
            f.price = rows.valueAt(r, 5).toDouble();
        result.push_back(std::move(f));
    }
    return result;
}

// " and <column>=?" with the item bound, in one-item mode.
QString itemFilter(const MonthSummaryRequest& request, const char* column, SqlParams& params)
{
    // The item is appended to params, so the caller adds its fixed parameters first and puts the
    // filter after their markers.
    if (!request.oneItem())
        return {};
    params << request.icode;
    return QStringLiteral(" and %1=?").arg(QLatin1String(column));
}

}  // namespace

std::vector<LotFigures> broughtForward(DataSource& dw, const MonthSummaryRequest& request)
{
    const MonthSummaryRequest previous = request.previous();
    SqlParams params{request.departmentId, QString::number(previous.year), monthText(previous.month)};
    const QString item = itemFilter(request, "d.icode", params);
    // The left join keeps a summary line whose receipt line no longer exists; it then uses the lot
    // number saved in the summary. Should a month have several summaries, a lot comes back once
    // for each that holds it, in order of their codes.
    return lotFigures(dw.getDataSet(
        QStringLiteral(
            "select d.ds_substockin_detail_id, d.icode, trim(ifnull(r.lot_no,d.lot_no)), "
            "d.expire_date, d.balance, d.unit_balance_price_avg "
            "from ds_substock_summary h "
            "join ds_substock_summary_detail d on d.substock_summary_code=h.substock_summary_code "
            "and d.department_id=h.department_id "
            "left join ds_substockin_detail r on r.ds_substockin_detail_id=d.ds_substockin_detail_id "
            "where h.department_id=? and h.peroid_year=? and h.peroid_month=?%1 "
            "order by d.icode, d.ds_substockin_detail_id, h.substock_summary_code")
            .arg(item),
        params));
}

std::vector<LotFigures> receipts(DataSource& dw, const MonthSummaryRequest& request)
{
    const MonthWindow window = request.window();
    SqlParams params{request.departmentId, window.begin, window.end};
    const QString item = itemFilter(request, "r.icode", params);
    // The receipt document's date decides the month. Rows are not summed: each receipt line is a
    // lot of its own.
    return lotFigures(dw.getDataSet(
        QStringLiteral("select r.ds_substockin_detail_id, r.icode, trim(r.lot_no), r.expire_date, r.qty_in, "
                       "r.in_price from ds_substockin s "
                       "join ds_substockin_detail r on r.ds_substockin_id=s.ds_substockin_id "
                       "where s.department_id=? and s.ds_substockin_date>=? and s.ds_substockin_date<?%1 "
                       "order by r.ds_substockin_detail_id")
            .arg(item),
        params));
}

std::vector<LotFigures> issues(DataSource& dw, const MonthSummaryRequest& request)
{
    const MonthWindow window = request.window();
    SqlParams params{request.departmentId, window.begin, window.end};
    const QString item = itemFilter(request, "r.icode", params);
    // Summed per receipt line, so a lot issued 3 and then 4 comes back once with 7, and ifnull
    // makes the quantity 0 rather than null. Lot number, expiry and price are the receipt line's;
    // an issue line without a matching receipt line drops out of the inner join.
    return lotFigures(dw.getDataSet(
        QStringLiteral("select r.ds_substockin_detail_id, r.icode, trim(r.lot_no), r.expire_date, "
                       "ifnull(sum(od.qty_out),0), r.in_price from ds_substockout o "
                       "join ds_substockout_detail od on od.ds_substockout_id=o.ds_substockout_id "
                       "join ds_substockin_detail r on r.ds_substockin_detail_id=od.ds_substockin_detail_id "
                       "where o.stock_department_id=? and o.ds_substockout_date>=? "
                       "and o.ds_substockout_date<?%1 "
                       "group by r.ds_substockin_detail_id, r.icode, r.lot_no, r.expire_date, r.in_price "
                       "order by r.icode, r.ds_substockin_detail_id")
            .arg(item),
        params));
}

std::vector<SummaryLine> savedLines(DataSource& dw, const QString& code, qint64 departmentId,
                                    const QString& exceptIcode)
{
    // The select list and the setters below follow the same table, so position c in a row belongs
    // to the column whose setter is called.
    QStringList names;
    for (const SummaryColumn& c : summaryColumns())
        names << QLatin1String(c.name);
    // In SQL, <> is not true for null, so a line with a null icode is left out along with those of
    // exceptIcode.
    const RecordSet rows =
        dw.getDataSet(QStringLiteral("select %1 from ds_substock_summary_detail "
                                     "where substock_summary_code=? and department_id=? and icode<>? "
                                     "order by icode, ds_substockin_detail_id")
                          .arg(names.join(u',')),
                      {code, departmentId, exceptIcode});
    std::vector<SummaryLine> lines(std::size_t(rows.rowCount()));
    const auto& columns = summaryColumns();
    for (int r = 0; r < rows.rowCount(); ++r)
        for (std::size_t c = 0; c < columns.size(); ++c)
            columns[c].set(lines[std::size_t(r)], rows.valueAt(r, int(c)));
    return lines;
}

QHash<QString, QString> hisCodes(DataSource& dw, qint64 departmentId)
{
    const RecordSet rows = dw.getDataSet(
        QStringLiteral("select icode, trim(pcu_icode) from ds_subproduct where department_id=?"),
        {departmentId});
    QHash<QString, QString> result;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString paired = rows.valueAt(r, 1).toString();
        // Items without a pairing get no entry, so a lookup that finds nothing has to fall back to
        // the item's own code, as hisCode does.
        if (!paired.isEmpty())
            result.insert(rows.valueAt(r, 0).toString(), paired);
    }
    return result;
}

QString hisCode(DataSource& dw, qint64 departmentId, const QString& icode)
{
    const QString paired = dw.sqlString(
        QStringLiteral("select trim(pcu_icode) from ds_subproduct where department_id=? and icode=?"),
        {departmentId, icode});
    return paired.isEmpty() ? icode : paired;
}

QHash<QString, qint64> dispensed(DataSource& local, const QStringList& codes, const MonthWindow& window)
{
    // A statement per thousand codes keeps the list of bound values modest.
    constexpr qsizetype kChunk = 1000;
    // Repeats must go before the list is cut: a code present in two chunks would be added twice by
    // the += below.
    const QStringList unique(QSet<QString>(codes.begin(), codes.end()).values());
    QHash<QString, qint64> result;
    // 2500 distinct codes run as 1000, 1000 and 500, since mid stops at the end of the list. An
    // empty list runs no query.
    for (qsizetype from = 0; from < unique.size(); from += kChunk) {
        const QStringList chunk = unique.mid(from, kChunk);
        // Only the dates are bound, and the day of window.end is excluded.
        SqlParams params{window.begin.date(), window.end.date()};
        for (const QString& code : chunk)
            params << code;
        const RecordSet rows = local.getDataSet(
            QStringLiteral("select icode, sum(qty) from opitemrece where rxdate>=? and rxdate<? "
                           "and icode in (%1) group by icode")
                .arg(sqlPlaceholders(chunk.size())),
            params);
        // The sum is rounded, not each row: 2.4 and 2.4 give 5, not 4. Codes with no rows in the
        // window have no entry.
        for (int r = 0; r < rows.rowCount(); ++r)
            result[rows.valueAt(r, 0).toString()] += qRound64(rows.valueAt(r, 1).toDouble());
    }
    return result;
}

qint64 dispensed(DataSource& local, const QString& code, const MonthWindow& window)
{
    const QVariant sum = local.sqlData(
        QStringLiteral("select sum(qty) from opitemrece where icode=? and rxdate>=? and rxdate<?"),
        {code, window.begin.date(), window.end.date()});
    // A sum over no rows is null and counts as 0. Otherwise it is rounded as in the list version,
    // so both agree on a code's quantity.
    return sum.isValid() && !sum.isNull() ? qRound64(sum.toDouble()) : 0;
}

}  // namespace orvane::summaryread
