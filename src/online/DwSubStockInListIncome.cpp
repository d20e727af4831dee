/*
 * Lists a department's receipts, shows the lines of one and deletes a receipt with its lines. The
 * department id set by open() is a condition in all the statements, so open() must run before the
 * others. show() and showLines() refill their own row sets, while deleteReceipt() changes the
 * database and leaves both sets as they were until they are read again.
 */
#include "online/DwSubStockInListIncome.h"

#include "core/app/TypedConfirmation.h"
#include "core/db/SqlText.h"
#include "stock/ItemDisplayName.h"

namespace orvane {

const QString DwSubStockInListIncome::kRecalculate = QStringLiteral("อย่าลืมสรุปยอดอีกครั้ง");

DwSubStockInListIncome::DwSubStockInListIncome(DataSource& dw, const SessionState& session, UiServices& ui)
    : dw_(dw), session_(session), ui_(ui)
{}

// A keyword replaces the date range: a matching document number is found whatever its date. The
// last day counts up to 23:59:59.
RecordSet& DwSubStockInListIncome::show(const QDate& from, const QDate& to, const QString& keyword)
{
    SqlParams params{departmentId_};
    QString where;
    if (!keyword.isEmpty()) {
        where = QStringLiteral(" and i.ds_doc_no like ?");
        params << sql::likeContaining(keyword);
    } else {
        where = QStringLiteral(" and i.ds_substockin_date between ? and ?");
        params << QDateTime(from, QTime(0, 0)) << QDateTime(to, QTime(23, 59, 59));
    }
    receipts_ = dw_.getDataSet(
        QStringLiteral(
            "select i.*,d.department_name,t.name as ds_substockin_type_name from ds_substockin i"
            " left join stock_department d on d.department_id=i.department_id"
            " left join ds_substockin_type t on t.ds_substockin_type_code=i.ds_substockin_type_code"
            " where i.department_id=?%1 order by i.ds_substockin_date,i.ds_substockin_id")
            .arg(where),
        params);
    return receipts_;
}

// The join to the header checks the department, so the id of another department's receipt gives an
// empty set.
RecordSet& DwSubStockInListIncome::showLines(qint64 receiptId)
{
    lines_ = dw_.getDataSet(
        QStringLiteral("select d.*,%1 as name from ds_substockin_detail d"
                       " join ds_substockin i on i.ds_substockin_id=d.ds_substockin_id"
                       " left join ds_subproduct sp on sp.icode=d.icode and sp.department_id=i.department_id"
                       " where d.ds_substockin_id=? and i.department_id=? order by d.ds_substockin_detail_id")
            .arg(itemDisplayNameSql(QStringLiteral("sp"))),
        {receiptId, departmentId_});
    return lines_;
}

bool DwSubStockInListIncome::deleteReceipt(qint64 receiptId)
{
    if (!confirmByTypingOk(ui_, QString::number(receiptId)))
        return false;
    Transaction tx(dw_);
    // The lines must go first. Their delete finds the department through the header, so with the
    // header already gone the join would match nothing and the lines would stay behind.
    dw_.getDataSet(QStringLiteral("delete d from ds_substockin_detail d join ds_substockin i"
                                  " on i.ds_substockin_id=d.ds_substockin_id"
                                  " where d.ds_substockin_id=? and i.department_id=?"),
                   {receiptId, departmentId_});
    dw_.getDataSet(QStringLiteral("delete from ds_substockin where ds_substockin_id=? and department_id=?"),
                   {receiptId, departmentId_});
    tx.commit();
    ui_.message(kRecalculate);
    return true;
}

}  // namespace orvane
