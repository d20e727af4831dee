/*
 * Gives stock tests a seeded local database and books receipts through StockInEditor, so the lots
 * and card lines a test starts from are what the editor's save writes. The seed runs in the
 * constructor, once for each test, and before the body of a derived fixture's constructor. receive
 * opens an editor, lets fillLine add one line per Lot, saves, and returns the receipt id. The
 * small readers then fetch lot ids, balances and counts with SQL.
 */
#pragma once

#include "LocalDatabase.h"
#include "ScriptedUi.h"
#include "core/util/SessionState.h"
#include "stock/ItemDisplayName.h"
#include "stock/StockInEditor.h"
#include "stock/StockOutEditor.h"

#include <gtest/gtest.h>

namespace orvane::test {

// A hospital's main stores on a fresh database: two stores, a sub-stock, a
// supplier and two items (Paracetamol packed 100 to a box), and helpers that
// receive and issue through the real editors.
class MainStoreFixture : public ::testing::Test {
protected:
    // These ids and item codes have to match the rows the constructor inserts.
    static constexpr qint64 kStore = 1;
    static constexpr qint64 kOtherStore = 2;
    static constexpr qint64 kDepartment = 12;
    static inline const QString kPara = QStringLiteral("1000001");
    static inline const QString kAmox = QStringLiteral("1000002");

    MainStoreFixture()
    {
        // The editors get this session, and its login name is what card lines show as staff.
        session.currentLoginName = QStringLiteral("pharm");
        // Only Paracetamol gets a ds_product row, so Amoxicillin serves as the item without pack
        // data.
        db.database().runSql(
            "insert into stock_warehouse (warehouse_id,warehouse_name) values (1,'คลังยาใหญ่'),(2,'คลังเวชภัณฑ์');"
            "insert into stock_department (department_id,department_name,status_active) values "
            "(12,'ห้องจ่ายยาผู้ป่วยนอก','Y'),(13,'ห้องฉุกเฉิน','N');"
            "insert into stock_supplier (supplier_id,supplier_name) values (5,'องค์การเภสัชกรรม');"
            "insert into s_drugitems (icode,name,strength,units,istatus,cost) values "
            "('1000001','Paracetamol','500 mg','tab','Y',0.5),('1000002','Amoxicillin','500 "
            "mg','cap','Y',1.2);"
            "insert into ds_product (icode,main_unit_name,item_per_main_unit) values "
            "('1000001','กล่อง',100);");
    }

    DataSource& source() { return db.source(); }

    // Builds the text that chooseItem expects. The parts must equal the seeded s_drugitems rows,
    // and any code other than kPara gives the Amoxicillin name, so a third item needs a case of
    // its own.
    static QString nameOf(const QString& icode)
    {
        return icode == kPara ? itemDisplayName("Paracetamol", "500 mg", "tab", kPara)
                              : itemDisplayName("Amoxicillin", "500 mg", "cap", kAmox);
    }

    // Tests fill this by position. `qty` leaves out the free goods, and `sum` is the price of the
    // whole line: 30 for a quantity of 50 makes 0.6 each.
    struct Lot {
        QString icode;
        int qty;
        int free = 0;
        QString lotNo;
        QDate expiry = QDate(2027, 6, 30);
        double sum = 0;
    };

    // Saves a receipt of these lots into `store`; returns the receipt id.
    qint64 receive(qint64 store, std::initializer_list<Lot> lots, double vat = 0)
    {
        StockInEditor editor(source(), session, ui);
        editor.open(0, StockInEditor::kNormal, kNow);
        editor.setHeader(u"warehouse_id", store);
        editor.setHeader(u"ds_vender_id", 5);
        editor.setVat(vat);
        for (const Lot& lot : lots)
            fillLine(editor, lot);
        // ASSERT needs a function that returns void, so a failed save is only recorded here, with
        // the messages the editor showed, and the test goes on.
        EXPECT_TRUE(editor.save()) << ui.messages.join(u'|').toStdString();
        return editor.receiptId();
    }

    static void fillLine(StockInEditor& editor, const Lot& lot)
    {
        editor.appendLine(kNow.date());
        const int row = editor.lines().rowCount() - 1;
        EXPECT_TRUE(editor.chooseItem(row, nameOf(lot.icode)));
        RecordSet& lines = editor.lines();
        lines.moveTo(row);
        lines.edit();
        lines.setValue(u"qty_in", lot.qty);
        lines.setValue(u"qty_free", lot.free);
        lines.setValue(u"sum_price", lot.sum);
        lines.setValue(u"lot_no", lot.lotNo);
        lines.setValue(u"expire_date", lot.expiry);
        lines.post();
        // The values above went straight into the record set. This call tells the editor which
        // column changed, as after typing in a cell, and it comes after post so that the row is
        // complete.
        editor.lineEdited(row, u"sum_price");
    }

    // The lot id (receipt line) of a lot number.
    qint64 lotId(const QString& lotNo)
    {
        // A lot number can occur on several receipts and in several stores. min picks the line
        // received first, so the order of the receive calls decides which lot a test gets.
        return source().sqlInteger("select min(ds_stockin_detail_id) from ds_stockin_detail where lot_no=?",
                                   {lotNo});
    }

    // The newest card line's item and lot balances.
    std::pair<int, int> lastBalances()
    {
        // Looks at the last line of the whole card, whatever its store or item, so call it right
        // after the movement in question.
        const RecordSet row = source().getDataSet(
            "select balance, balance_bylot from ds_stockcard order by ds_stockcard_id desc limit 1");
        return {int(row.asInteger(0)), int(row.asInteger(1))};
    }

    // A placeholder cannot stand for a table name, so the name is joined into the statement.
    int count(const QString& table) { return int(source().sqlInteger("select count(*) from " + table)); }

    // A fixed time keeps expiry dates and day counts the same on whatever day the tests run.
    static inline const QDateTime kNow = QDateTime(QDate(2026, 3, 2), QTime(10, 0));

    LocalDatabase db{true};
    SessionState session;
    ScriptedUi ui;
};

}  // namespace orvane::test
