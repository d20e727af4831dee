/*
 * Lays one item's lots over its dispensing rows of a month. show() builds three things that belong
 * together: rows_ for display, allocation_ with one quantity for each of those rows, and lots_
 * from the stock card. The distributing methods change allocation_ and then call publish(), which
 * copies the result into rows_ by row number, so the two must keep the same length and order.
 */
#include "substock/OutStockHOSxP.h"

#include "core/util/ThaiCalendar.h"
#include "stock/ItemDisplayName.h"
#include "substock/HisDispensing.h"
#include "substock/ViewField.h"

namespace orvane {

// departmentId narrows only the card lines, not the dispensing rows.
void OutStockHOSxP::show(const QString& icode, int buddhistYear, int month, qint64 departmentId)
{
    drugName_ = source_.sqlString(QStringLiteral("select %1 from s_drugitems a where a.icode=?")
                                      .arg(itemDisplayNameSql(QStringLiteral("a"))),
                                  {icode});
    const RecordSet dispensed =
        hisdispensing::rows(source_, icode, MonthWindow::ofBuddhist(buddhistYear, month));
    std::vector<FieldDef> fields = dispensed.fields();
    fields.push_back(viewField(QStringLiteral("balance"), FieldType::Int32));
    fields.push_back(viewField(QStringLiteral("lot_no"), FieldType::String, 100));
    fields.push_back(viewField(QStringLiteral("date_expire"), FieldType::Date));
    rows_ = RecordSet(fields);
    std::vector<int> quantities;
    quantities.reserve(std::size_t(dispensed.rowCount()));
    for (int r = 0; r < dispensed.rowCount(); ++r) {
        std::vector<QVariant> values;
        for (int f = 0; f < dispensed.fieldCount(); ++f)
            values.push_back(dispensed.valueAt(r, f));
        // These three values stand in the order in which the extra fields were added: balance,
        // lot_no, date_expire.
        values.insert(values.end(), {0, QString(), QVariant()});
        rows_.appendRow(values, false);
        quantities.push_back(dispensed.valueAt(r, dispensed.requireField(u"qty")).toInt());
    }
    // Replaces the allocation of an earlier show(). Until the first one it is empty, which is why
    // the other methods test it.
    allocation_.emplace(quantities);

    // The lots in the order they entered the card; an issue line offers 0.
    const RecordSet card = source_.getDataSet(
        QStringLiteral(
            "select c.lot_no, ifnull(c.qty_in,0), d.expire_date from ds_substockcard c "
            "left join ds_substockin_detail d on d.ds_substockin_detail_id=c.ds_substockin_detail_id "
            "where c.icode=? and c.department_id=? order by c.ds_substockcard_id"),
        {icode, departmentId});
    lots_.clear();
    for (int r = 0; r < card.rowCount(); ++r)
        lots_.push_back({card.valueAt(r, 0).toString().trimmed(), card.valueAt(r, 1).toInt(),
                         card.valueAt(r, 2).toDate()});
    distributeAll();
}

void OutStockHOSxP::distributeAll()
{
    if (!allocation_)
        return;
    // The call with no lots only clears the rows and the cursor. The lots are then dealt one by
    // one to add up what each leaves: rows needing 15 against lots of 12 and 4 leave 0 + 1 = 1.
    allocation_->distributeAll({});
    lotsLeft_ = 0;
    for (const DispensingAllocation::Lot& lot : lots_)
        lotsLeft_ += allocation_->distribute(lot.lotNo, lot.qty, lot.expire);
    publish();
}

void OutStockHOSxP::distribute(const QString& lotNo, int qty)
{
    if (!allocation_)
        return;
    // The first card line with this number gives the expiry. An unknown number is still
    // distributed, with a null date. lotsLeft_ keeps its value from distributeAll().
    QDate expire;
    for (const DispensingAllocation::Lot& lot : lots_)
        if (lot.lotNo == lotNo.trimmed()) {
            expire = lot.expire;
            break;
        }
    allocation_->distribute(lotNo.trimmed(), qty, expire);
    publish();
}

void OutStockHOSxP::restart()
{
    // Only the cursor goes back; quantities already allocated stay, and nothing is published.
    if (allocation_)
        allocation_->restart();
    rows_.first();
}

void OutStockHOSxP::publish()
{
    const int balance = rows_.requireField(u"balance");
    const int lotNo = rows_.requireField(u"lot_no");
    const int expire = rows_.requireField(u"date_expire");
    const auto& allocated = allocation_->rows();
    for (int r = 0; r < rows_.rowCount(); ++r) {
        rows_.moveTo(r);
        rows_.edit();
        const DispensingAllocation::Row& a = allocated[std::size_t(r)];
        rows_.setValue(balance, a.allocated);
        rows_.setValue(lotNo, a.lotNos);
        // A row not yet fully served has an invalid date, which is stored as null.
        rows_.setValue(expire, a.expire.isValid() ? QVariant(a.expire) : QVariant());
        rows_.post();
    }
    // The loop made ordinary edits; merging them leaves no pending changes on this display data.
    rows_.mergeChangeLog();
    rows_.first();
}

}  // namespace orvane
