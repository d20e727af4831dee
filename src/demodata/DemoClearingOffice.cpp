/*
 * Adds codes, prices, one admission with its bills and a small population to a unit database that
 * already holds items and patients. The statements build on one another: drug prices and codes are
 * set first, the drug catalogue copies them, and the two bills are summed from the admission's
 * charge lines at those prices. A separate function alters the hospital's patient rights so that
 * they differ from the unit's.
 */
#include "demodata/DemoClearingOffice.h"

#include "demodata/BulkInsert.h"

namespace orvane::demo {

namespace {

// A 13-digit identification number from twelve digits and their check digit.
QString citizenId(qint64 first12)
{
    const QString digits = QString::number(first12).rightJustified(12, u'0');
    // The digits are weighted 13 down to 2. For 310120045000 the sum is 128, the remainder by 11
    // is 7, and 11 - 7 gives check digit 4. The final % 10 turns results of 10 and 11 into 0 and
    // 1.
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits[i].unicode() - u'0') * (13 - i);
    return digits + QString::number((11 - sum % 11) % 10);
}

const QString kAn = QStringLiteral("670000001");
constexpr qint64 kFirstPerson = 310120045000;

}  // namespace

void fillClearingOffice(DataSource& his, const QDate& today)
{
    his.getDataSet("insert into sks_product_category values (1, ?), (2, ?), (3, ?)",
                   {"ยาแผนปัจจุบัน", "ยาแผนไทยและสมุนไพร", "เวชภัณฑ์"});
    his.getDataSet("insert into income values (\"03\", ?, \"03\", \"3.1.1\"), (\"12\", ?, null, null)",
                   {"ค่ายาและสารอาหารทางเส้นเลือด", "ค่าเวชภัณฑ์ที่มิใช่ยา"});
    his.getDataSet(
        "update s_drugitems s set s.income = if(exists (select 1 from drugitems d where d.icode = "
        "s.icode), \"03\", \"12\")");
    // Must run before the catalogue insert and the bills, which read ipd_price, did, sks_dfs_code
    // and drugaccount from here. Codes ending in 3 or 7 get a non-empty drugaccount, which the
    // catalogue turns into "E*" instead of "N".
    his.getDataSet(
        "update drugitems set income = \"03\", sks_product_category_id = 1, did = concat(\"TMT\", icode), "
        "sks_dfs_code = left(dosageform, 3), generic_name = name, ipd_price = round(unitcost * 1.25, 2), "
        "drugaccount = if(right(icode, 1) in (\"3\", \"7\"), \"?ง\", \"\"), lastupdatestdprice = ?",
        {today.addMonths(-3)});
    his.getDataSet(
        "update nondrugitems set unit = units, ipd_price = round(unitcost * 1.5, 2), "
        "billcode = concat(\"B\", icode), organ_code = concat(\"8\", right(icode, 4))");
    his.getDataSet(
        "insert into drugcatalog (hospdrugcode, productcat, genericname, dfscode, dosageform, strength, "
        "content, "
        "unitprice, ised, ndc24, dateeffective) select icode, 1, name, sks_dfs_code, dosageform, strength, "
        "units, "
        "ipd_price, if(drugaccount = \"\", \"N\", \"E*\"), did, lastupdatestdprice from drugitems "
        "order by icode limit 20");

    // The patient with the lowest number is admitted for four days, from six days ago to two days
    // ago. The same hn receives the first identification number below.
    const QString hn = his.sqlString("select min(hn) from patient");
    const QDate admit = today.addDays(-6);
    const QDate discharge = today.addDays(-2);
    his.getDataSet("insert into ipt values (?, ?, ?, \"09:40:00\", ?, \"11:00:00\", \"01\", 58.5)",
                   {kAn, hn, admit, discharge});
    his.getDataSet("insert into an_stat values (?, ?, ?)", {kAn, hn, admit.daysTo(discharge)});
    his.getDataSet("insert into doctor values (\"D001\", ?, \"ว.00000012345\")", {"นพ.สมชาย ใจดี"});
    his.getDataSet(
        "insert into iptdiag values (?, \"J189\", \"1\", \"D001\", ?), (?, \"E119\", \"2\", \"D001\", ?)",
        {kAn, admit.startOfDay().addSecs(36000), kAn, admit.startOfDay().addSecs(36300)});
    his.getDataSet("insert into iptoprt values (?, \"9671\", \"D001\", ?, \"13:00:00\", ?, \"13:30:00\")",
                   {kAn, admit.addDays(1), admit.addDays(1)});
    {
        // No visit date: an admission's charges are not the unit's dispensing
        // that the month summaries deduct.
        BulkInsert lines(his, "opitemrece",
                         {"hos_guid", "hn", "an", "icode", "qty", "income", "finance_number", "staff"});
        const RecordSet drugs = his.getDataSet("select icode from drugitems order by icode limit 5");
        // Quantities run from 10 to 14. The first three lines go to bill F670001 and the other two
        // to F670002. Leaving this block flushes them, which has to happen before the bills are
        // summed.
        for (int r = 0; r < drugs.rowCount(); ++r)
            lines.add({QStringLiteral("CIPN-%1").arg(r), hn, kAn, drugs.valueAt(r, 0), 10 + r, "03",
                       r < 3 ? "F670001" : "F670002", "somsri"});
    }
    his.getDataSet(
        "insert into rcpt_debt select 9001, \"IPD-9001\", ?, \"F670001\", ?, \"10:30:00\", "
        "sum(o.qty * d.ipd_price), 0 from opitemrece o join drugitems d on d.icode = o.icode "
        "where o.an = ? and o.finance_number = \"F670001\"",
        {kAn, discharge, kAn});
    his.getDataSet(
        "insert into rcpt_debt select 9002, \"IPD-9002\", ?, \"F670002\", ?, \"10:45:00\", "
        "sum(o.qty * d.ipd_price), 20 from opitemrece o join drugitems d on d.icode = o.icode "
        "where o.an = ? and o.finance_number = \"F670002\"",
        {kAn, discharge, kAn});
    his.getDataSet("insert into ds_sks_ppa values (?, ?, ?)",
                   {kAn, "PPA6700001", discharge.startOfDay().addSecs(15 * 3600)});

    // Half of a village: the admitted patient and every other number after.
    his.getDataSet("update patient set cid = ? where hn = ?", {citizenId(kFirstPerson), hn});
    BulkInsert person(his, "person", {"cid"});
    // Steps of two give 20 people, with offsets 0, 2 and so on up to 38. Offset 0 is the admitted
    // patient's number.
    for (int i = 0; i < 40; i += 2)
        person.add({citizenId(kFirstPerson + i)});
}

void fillHospitalRights(DataSource& dw)
{
    // Changes an existing row, so the hospital's reference rights must already be inserted;
    // otherwise the update matches nothing.
    dw.getDataSet("update pttype set name = ? where pttype = \"89\"", {"บัตรประกันสุขภาพถ้วนหน้า (UC)"});
    dw.getDataSet("insert into pttype (pttype, name) values (\"20\", ?)", {"แรงงานต่างด้าว"});
}

}  // namespace orvane::demo
