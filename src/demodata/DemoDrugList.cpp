/*
 * Adds a handful of items to two databases under different codes. fillHospitalDrugList writes them
 * to the hospital under icode and fillUnitOwnItems to the unit under unitCode; both read
 * kNewItems, so name, strength and units agree on the two sides. In both, an empty thaiName marks
 * a supply and decides which tables a row reaches. The names in kThaiNames are applied by update,
 * so those drugs must already be in drugitems when fillHospitalDrugList runs.
 */
#include "demodata/DemoDrugList.h"

#include "core/source/DataSource.h"
#include "demodata/BulkInsert.h"

namespace orvane::demo {

namespace {

struct ListedItem {
    const char* icode;     // the hospital's code
    const char* unitCode;  // the unit's own code of the same item
    const char* name;
    const char* strength;
    const char* units;
    const char* thaiName;  // "" for supplies
    const char* usage;     // drugusage, "" for supplies
    int warehouse;
    double cost;
};

// Offered to units, new to the demo unit's shelves.
constexpr ListedItem kNewItems[] = {
    {"1000212", "9000001", "Cetirizine", "10 mg", "เม็ด", "เซทิริซีน", "0002", 1, 0.35},
    {"1000223", "9000002", "Diclofenac gel", "1% 30 g", "หลอด", "ไดโคลฟีแนค เจล", "", 1, 22.00},
    {"3000077", "9000003", "พลาสเตอร์ปิดแผล", "1x3 นิ้ว", "กล่อง", "", "", 2, 15.00},
};

// Thai names and usages of drugs the unit already keeps.
struct ThaiName {
    const char* icode;
    const char* thaiName;
    const char* usage;
};
constexpr ThaiName kThaiNames[] = {
    {"1000011", "พาราเซตามอล", "0001"}, {"1000022", "อะม็อกซีซิลลิน", "0001"}, {"1000033", "คลอร์เฟนิรามีน", "0001"},
    {"1000044", "เมทฟอร์มิน", "0001"},    {"1000055", "แอมโลดิปีน", "0002"},   {"1000066", "ซิมวาสแตติน", "0002"},
};

QString text(const char* value)
{
    return QString::fromUtf8(value);
}

// An empty usage is stored as NULL rather than as an empty string, as for 1000223, a drug without
// a usage code.
QVariant orNull(const char* value)
{
    return *value ? QVariant(text(value)) : QVariant();
}

}  // namespace

void fillHospitalDrugList(DataSource& dw, int departmentId)
{
    // The supplies added below refer to type 04, so the type goes in before them.
    dw.getDataSet(
        QStringLiteral("insert into ds_drugtype (drugtype_code,warehouse_id,name) values (\"04\",2,?)"),
        {QStringLiteral("วัสดุสิ้นเปลืองสำหรับหน่วยบริการ")});
    for (const ThaiName& drug : kThaiNames)
        dw.getDataSet(QStringLiteral("update drugitems set hintcode_eng=?,drugusage=? where icode=?"),
                      {text(drug.thaiName), text(drug.usage), text(drug.icode)});
    {
        BulkInsert mainProducts(dw, QStringLiteral("ds_mainproduct"),
                                {"icode", "warehouse_id", "name", "strength", "units", "istatus", "cost",
                                 "cost_pcu", "drugtype_code", "from_his", "pcu"});
        BulkInsert drugs(dw, QStringLiteral("drugitems"),
                         {"icode", "name", "strength", "units", "istatus", "hintcode_eng", "drugusage"});
        BulkInsert subProducts(
            dw, QStringLiteral("ds_subproduct"),
            {"icode", "department_id", "name", "strength", "units", "istatus", "from_his"});
        for (const ListedItem& item : kNewItems) {
            // True when thaiName has a first character: 1000212 and 1000223 are drugs, 3000077
            // with its empty name is a supply.
            const bool drug = *item.thaiName;
            // cost_pcu is the cost plus 5%: 22.00 gives 23.10. The type, 01 or 04, follows the
            // drug flag.
            mainProducts.add({text(item.icode), item.warehouse, text(item.name), text(item.strength),
                              text(item.units), "Y", item.cost, item.cost * 1.05, drug ? "01" : "04", "HOSxP",
                              "Y"});
            if (drug)
                drugs.add({text(item.icode), text(item.name), text(item.strength), text(item.units), "Y",
                           text(item.thaiName), orNull(item.usage)});
            subProducts.add({text(item.icode), departmentId, text(item.name), text(item.strength),
                             text(item.units), "Y", "HOSxP"});
        }
        // A ward's drug: the hospital keeps it, units may not requisition it.
        mainProducts.add({"1000234", 1, "Ceftriaxone", "1 g", "vial", "Y", 18.0, 18.0, "02", "HOSxP", "N"});
        // Unlike the items of the loop, this one gets no ds_subproduct row.
        drugs.add({"1000234", "Ceftriaxone", "1 g", "vial", "Y", "เซฟไตรอะโซน", QVariant()});
    }
}

void fillUnitOwnItems(DataSource& his)
{
    BulkInsert search(his, QStringLiteral("s_drugitems"), {"icode", "name", "strength", "units", "istatus"});
    BulkInsert drugs(his, QStringLiteral("drugitems"), {"icode", "name", "strength", "units", "istatus"});
    BulkInsert supplies(his, QStringLiteral("nondrugitems"),
                        {"icode", "name", "strength", "units", "istatus"});
    for (const ListedItem& item : kNewItems) {
        // One row serves both inserts: it goes to s_drugitems for every item and then to exactly
        // one of the other two tables, so a new entry in kNewItems needs no change here.
        const SqlParams row{text(item.unitCode), text(item.name), text(item.strength), text(item.units), "Y"};
        search.add(row);
        (*item.thaiName ? drugs : supplies).add(row);
    }
}

}  // namespace orvane::demo
