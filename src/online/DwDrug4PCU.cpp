/*
 * Reads the hospital's item list from the data centre, applies chosen actions to the unit's own
 * item tables, and pairs the codes of the two. The hospital list is the working state of the first
 * part: row numbers given to the actions index it, and its add_table decides which local table a
 * statement names. The second part starts with showMatches(), which finds the department and fills
 * the local items and the pairing; matching, saving and clearing depend on what it read. Saving
 * and clearing end by calling it again.
 */
#include "online/DwDrug4PCU.h"

#include "core/app/TypedConfirmation.h"
#include "core/data/CopyRecordFields.h"
#include "core/db/DatabaseError.h"
#include "core/util/BusyGuard.h"
#include "core/util/UiServices.h"
#include "stock/ItemDisplayName.h"

#include <QSet>

namespace orvane {

const QString DwDrug4PCU::kStatusNotConnected = QStringLiteral("DW Not Connect");
const QString DwDrug4PCU::kStatusConnected = QStringLiteral("Connected");
const QString DwDrug4PCU::kNotConnected = QStringLiteral("Not Connect Remote");
const QString DwDrug4PCU::kNoDepartment = QStringLiteral("ที่ รพ ยังไม่ได้กำหนดหน่วยงานของท่าน ติดต่อ ผุ้ดูแล รพ.");
const QString DwDrug4PCU::kDepartmentError = QStringLiteral("department error OR Network Fail");
const QString DwDrug4PCU::kDone = QStringLiteral("Done !!! ");

namespace {

const QString kDrugItems = QStringLiteral("drugitems");
const QString kNonDrugItems = QStringLiteral("nondrugitems");

// "?,?,?" for `count` values.
QString placeholders(qsizetype count)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QLatin1Char(','));
}

// Gives one code per listed row, in the order given, so its size is the count that placeholders()
// needs for the same statement.
SqlParams codesOf(RecordSet& rows, const QList<int>& which)
{
    SqlParams codes;
    const int icode = rows.requireField(u"icode");
    for (int row : which)
        codes << rows.valueAt(row, icode).toString();
    return codes;
}

}  // namespace

DwDrug4PCU::DwDrug4PCU(DataSource& dw, DataSource& local, SessionState& session, UiServices& ui,
                       std::function<void()> reconnect)
    : dw_(dw), local_(local), session_(session), ui_(ui), reconnect_(std::move(reconnect))
{}

bool DwDrug4PCU::connect()
{
    BusyGuard busy(ui_);
    // Set before reconnect_() runs, so that the status does not still say connected if that call
    // throws.
    status_ = kStatusNotConnected;
    reconnect_();
    if (!session_.dwConnected) {
        ui_.message(kNotConnected);
        return false;
    }
    status_ = kStatusConnected;
    // A unit without a department is told so, but the connection still counts and the result is
    // true. In the query, min() with the grouping gives one name per icode even when several
    // products share the code.
    if (session_.dwDepartmentId > 0)
        hospitalItems_ = dw_.getDataSet(
            QStringLiteral("select m.icode,min(%1) as name from ds_mainproduct m where m.pcu=\"Y\""
                           " group by m.icode order by m.icode")
                .arg(itemDisplayNameSql(QStringLiteral("m"))));
    else
        ui_.message(kNoDepartment);
    return true;
}

void DwDrug4PCU::showHospitalList()
{
    if (!connect())
        return;
    BusyGuard busy(ui_);
    // The left joins keep products that have no drugitems row; those get "nondrugitems" in
    // add_table, which itemTable() reads later. An empty or null hintcode_eng falls back to the
    // product name. Warehouse 2 has its own price: with cost 10 and cost_pcu 12, unitcost is 12
    // there and 10 elsewhere.
    hospitalList_ = dw_.getDataSet(
        QStringLiteral(
            "select if(ifnull(d.hintcode_eng,\"\")=\"\",m.name,d.hintcode_eng) as thai_name,"
            " if(m.warehouse_id=2,m.cost_pcu,m.cost) as unitcost,m.warehouse_id,m.icode,"
            " t.name as drugtype_name,w.warehouse_name,%1 as name,"
            " if(d.icode is null,\"หมวดสินค้า\",\"หมวดยา\") as drug_type,"
            " if(d.icode is null,\"nondrugitems\",\"drugitems\") as add_table,\" \" as pcu_ok"
            " from ds_mainproduct m"
            " left join stock_warehouse w on w.warehouse_id=m.warehouse_id"
            " left join ds_drugtype t on t.drugtype_code=m.drugtype_code and t.warehouse_id=m.warehouse_id"
            " left join drugitems d on d.icode=m.icode"
            " where m.pcu=\"Y\" order by drug_type,m.icode")
            .arg(itemDisplayNameSql(QStringLiteral("m"))));
}

// Leaves the hospital list standing on `row`, and setActive() relies on that. Because the result
// is one of two constants, text from the list never becomes a table name in a statement.
QString DwDrug4PCU::itemTable(int row)
{
    hospitalList_.moveTo(row);
    // The list names the table; only the two item tables are ever touched.
    return hospitalList_.asString(hospitalList_.requireField(u"add_table")) == kDrugItems ? kDrugItems
                                                                                          : kNonDrugItems;
}

void DwDrug4PCU::setActive(int row, bool active)
{
    // Must come before icode is read below, since this call moves the list to the row.
    const QString table = itemTable(row);
    local_.getDataSet(QStringLiteral("update %1 set istatus=? where icode=?").arg(table),
                      {active ? QStringLiteral("Y") : QStringLiteral("N"),
                       hospitalList_.asString(hospitalList_.requireField(u"icode"))});
}

int DwDrug4PCU::updateSearchList()
{
    QList<int> all;
    for (int row = 0; row < hospitalList_.rowCount(); ++row)
        all << row;
    // Without this, the statements below would contain "in ()", which is not valid SQL.
    if (all.isEmpty())
        return 0;
    BusyGuard busy(ui_);
    const SqlParams codes = codesOf(hospitalList_, all);
    const QString in = placeholders(codes.size());
    RecordSet search =
        local_.getDataSet(QStringLiteral("select * from s_drugitems where icode in (%1)").arg(in), codes);
    int added = 0;
    // The order decides which table supplies a code found in both. The row taken from drugitems is
    // already in `search` when nondrugitems is read, so locate() finds it and the item is added
    // and counted once.
    for (const QString& table : {kDrugItems, kNonDrugItems}) {
        RecordSet items = local_.getDataSet(
            QStringLiteral("select * from %1 where icode in (%2) order by icode").arg(table, in), codes);
        const int icode = items.requireField(u"icode");
        for (items.first(); !items.eof(); items.next()) {
            if (search.locate(u"icode", items.value(icode)))
                continue;
            search.append();
            copyRecordFields(items, search, true);
            search.post();
            ++added;
        }
    }
    // Only the change log is sent, so the rows that were already in s_drugitems are not written
    // again.
    if (search.changeCount() > 0)
        local_.updateDelta(search.changeLog(), QStringLiteral("select * from s_drugitems"));
    return added;
}

bool DwDrug4PCU::deleteItem(int row)
{
    // A row outside the list returns false before the user is asked to confirm anything.
    if (row < 0 || row >= hospitalList_.rowCount())
        return false;
    hospitalList_.moveTo(row);
    if (!confirmByTypingOk(ui_, hospitalList_.asString(hospitalList_.requireField(u"name"))))
        return false;
    deleteRows({row});
    return true;
}

bool DwDrug4PCU::deleteAll()
{
    if (hospitalList_.isEmpty())
        return false;
    if (!confirmByTypingOk(ui_, QStringLiteral("ทั้ง %1 รายการ").arg(hospitalList_.rowCount())))
        return false;
    QList<int> all;
    for (int row = 0; row < hospitalList_.rowCount(); ++row)
        all << row;
    deleteRows(all);
    return true;
}

void DwDrug4PCU::deleteRows(const QList<int>& rows)
{
    BusyGuard busy(ui_);
    // The rows are split by table so that each table gets a single delete. With rows 0 and 2 in
    // drugitems and row 1 in nondrugitems, two statements run, with two codes and one. A table
    // without rows is skipped, as its "in ()" would not be valid. The displayed list itself keeps
    // its rows.
    for (const QString& table : {kDrugItems, kNonDrugItems}) {
        QList<int> inTable;
        for (int row : rows)
            if (itemTable(row) == table)
                inTable << row;
        if (inTable.isEmpty())
            continue;
        const SqlParams codes = codesOf(hospitalList_, inTable);
        local_.getDataSet(
            QStringLiteral("delete from %1 where icode in (%2)").arg(table, placeholders(codes.size())),
            codes);
    }
}

RecordSet& DwDrug4PCU::showDrugUsage()
{
    BusyGuard busy(ui_);
    // The usages of the offered items are worked out first, and the result is put as text inside
    // the "in (...)" of the second statement.
    const QString usages = dw_.sqlSubQuery(
        QStringLiteral("select distinct d.drugusage from drugitems d"
                       " where d.icode in (select m.icode from ds_mainproduct m where m.pcu=\"Y\")"));
    drugUsage_ =
        dw_.getDataSet(QStringLiteral("select * from drugusage where drugusage in (%1)").arg(usages));
    return drugUsage_;
}

bool DwDrug4PCU::showMatches()
{
    showHospitalList();
    // Forgotten before the lookup, so that a failed one cannot leave the former department for
    // saveMatches() and clearMatches() to write to.
    departmentId_ = 0;
    if (session_.dwConnected) {
        // An error in the lookup is treated like a department that was not found: the id stays 0
        // and the test below gives the one message that covers both.
        try {
            departmentId_ =
                dw_.sqlData(QStringLiteral("select department_id from stock_department where oldcode=?"),
                            {session_.hospitalCode})
                    .toLongLong();
        } catch (const DatabaseError&) {
        }
    }
    if (departmentId_ <= 0) {
        departmentId_ = 0;
        ui_.message(kDepartmentError);
        return false;
    }
    BusyGuard busy(ui_);
    localItems_ = local_.getDataSet(QStringLiteral("select icode,%1 as name from s_drugitems order by name")
                                        .arg(itemDisplayNameSql(QString())));
    matches_ = dw_.getDataSet(QStringLiteral("select icode,department_id,pcu_icode,pcu_icode_match"
                                             " from ds_subproduct where department_id=? order by icode"),
                              {departmentId_});
    return true;
}

void DwDrug4PCU::matchAutomatically()
{
    QSet<QString> unitCodes;
    // Column 0 is icode, by the order of the select in showMatches(). Collecting the codes in a
    // set avoids a search through the local items for each pairing row.
    for (int row = 0; row < localItems_.rowCount(); ++row)
        unitCodes.insert(localItems_.valueAt(row, 0).toString());
    // Closes an edit that may still be open on the current row before the loop moves through the
    // set.
    matches_.post();
    const int icode = matches_.requireField(u"icode");
    for (int row = 0; row < matches_.rowCount(); ++row) {
        matches_.moveTo(row);
        const QString code = matches_.asString(icode);
        matches_.edit();
        // A code the unit has is written to pcu_icode and marked "Y". For any other, only the mark
        // changes to "N" and pcu_icode keeps its value. This covers rows paired by hand too.
        if (unitCodes.contains(code)) {
            matches_.setValue(u"pcu_icode", code);
            matches_.setValue(u"pcu_icode_match", QStringLiteral("Y"));
        } else {
            matches_.setValue(u"pcu_icode_match", QStringLiteral("N"));
        }
        matches_.post();
    }
}

void DwDrug4PCU::saveMatches()
{
    if (departmentId_ <= 0) {
        ui_.message(kDepartmentError);
        return;
    }
    // Posts the row still being edited first, so that its change is counted and included in the
    // change log.
    matches_.post();
    if (matches_.changeCount() > 0) {
        BusyGuard busy(ui_);
        // One row that cannot be written fails the whole save, not half of it.
        Transaction tx(dw_);
        dw_.updateDelta(
            matches_.changeLog(),
            QStringLiteral("select * from ds_subproduct where department_id=%1").arg(departmentId_));
        tx.commit();
    }
    ui_.message(kDone);
    // Runs after the commit and outside the transaction, so a failure here cannot undo the saved
    // pairing.
    runIgnoringErrors(
        QStringLiteral("update ds_pcu_icode set icode_match=\"Y\" where department_id=%1 and icode=pcu_icode")
            .arg(departmentId_));
    // Rereading goes through showHospitalList(), so it also reconnects and looks the department up
    // again; departmentId_ may be 0 afterwards.
    showMatches();
}

void DwDrug4PCU::clearMatches()
{
    if (departmentId_ <= 0) {
        ui_.message(kDepartmentError);
        return;
    }
    // Works on ds_pcu_icode alone; the ds_subproduct rows that fill matches_ are not touched by
    // this statement.
    runIgnoringErrors(QStringLiteral("delete from ds_pcu_icode where department_id=%1").arg(departmentId_));
    showMatches();
}

void DwDrug4PCU::runIgnoringErrors(const QString& sql)
{
    // Only DatabaseError is swallowed; an exception of another type still reaches the caller.
    try {
        dw_.getDataSet(sql);
    } catch (const DatabaseError&) {
    }
}

}  // namespace orvane
