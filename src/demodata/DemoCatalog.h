/*
 * Fixed tables from which the demo databases are generated: stocked items, the units that hold
 * them, the hospital and parts of patient names. The order of entries matters, because the
 * generator picks some items, units and prefixes by position. Strings are UTF-8 literals and are
 * converted with QString::fromUtf8 where they are used.
 */
#pragma once

namespace orvane::demo::catalog {

// The items of the demo: what a primary care unit keeps on its shelves.
struct Item {
    // Key shared by the item's rows in the hospital's and the unit's tables. Generated test items
    // get codes starting with 5, so codes here must not start with that digit.
    const char* icode;
    const char* name;
    const char* strength;
    const char* units;  // the sub unit dispensed
    // Empty for supplies, which the fill code stores as null. For drugs, TAB and CAP lead to drug
    // type 01 and other forms to 02.
    const char* dosageform;
    const char* mainUnit;  // the unit the hospital buys in
    int perMainUnit;
    double cost;  // baht per sub unit, before VAT
    bool drug;
    // Drives the quantities: 60 a day gives a minimum stock of 600, a maximum of 2400 and a
    // monthly issue of 1320.
    int dailyUse;  // sub units a unit dispenses on a usual day
};

// Append rather than insert: the first item receives free goods on some issues, and the second is
// the one received from outside the hospital.
inline constexpr Item kItems[] = {
    {"1000011", "Paracetamol", "500 mg", "เม็ด", "TAB", "กล่อง", 1000, 0.32, true, 60},
    {"1000022", "Amoxicillin", "500 mg", "แคปซูล", "CAP", "กล่อง", 500, 1.15, true, 40},
    {"1000033", "Chlorpheniramine", "4 mg", "เม็ด", "TAB", "กล่อง", 1000, 0.08, true, 30},
    {"1000044", "Metformin", "500 mg", "เม็ด", "TAB", "กล่อง", 1000, 0.45, true, 80},
    {"1000055", "Amlodipine", "5 mg", "เม็ด", "TAB", "กล่อง", 1000, 0.25, true, 50},
    {"1000066", "Simvastatin", "20 mg", "เม็ด", "TAB", "กล่อง", 500, 0.60, true, 40},
    {"1000077", "Omeprazole", "20 mg", "แคปซูล", "CAP", "กล่อง", 500, 0.55, true, 30},
    {"1000088", "Ibuprofen", "400 mg", "เม็ด", "TAB", "กล่อง", 500, 0.50, true, 25},
    {"1000099", "Enalapril", "5 mg", "เม็ด", "TAB", "กล่อง", 1000, 0.20, true, 30},
    {"1000101", "Hydrochlorothiazide", "25 mg", "เม็ด", "TAB", "กล่อง", 1000, 0.12, true, 20},
    {"1000112", "Glipizide", "5 mg", "เม็ด", "TAB", "กล่อง", 1000, 0.30, true, 20},
    {"1000123", "ORS (ผงน้ำตาลเกลือแร่)", "3.75 g", "ซอง", "POW", "กล่อง", 50, 2.10, true, 10},
    {"1000134", "Ferrous fumarate", "200 mg", "เม็ด", "TAB", "กล่อง", 1000, 0.15, true, 20},
    {"1000145", "Vitamin B complex", "", "เม็ด", "TAB", "กล่อง", 1000, 0.10, true, 30},
    {"1000156", "Antacid (ยาลดกรด)", "240 ml", "ขวด", "SUSP", "โหล", 12, 18.50, true, 2},
    {"1000167", "Paracetamol syrup", "120 mg/5 ml", "ขวด", "SYR", "โหล", 12, 9.80, true, 3},
    {"1000178", "Dextromethorphan", "15 mg", "เม็ด", "TAB", "กล่อง", 1000, 0.22, true, 20},
    {"1000189", "Calamine lotion", "60 ml", "ขวด", "LOT", "โหล", 12, 12.00, true, 1},
    {"1000190", "Losartan", "50 mg", "เม็ด", "TAB", "กล่อง", 500, 0.85, true, 30},
    {"1000201", "Salbutamol", "2 mg", "เม็ด", "TAB", "กล่อง", 1000, 0.12, true, 10},
    {"3000011", "ผ้าก๊อซปิดแผล", "3x3 นิ้ว", "ห่อ", "", "ลัง", 100, 4.50, false, 4},
    {"3000022", "สำลีก้อน", "0.35 g", "ห่อ", "", "ลัง", 50, 25.00, false, 1},
    {"3000033", "เข็มฉีดยา", "25G x 1 นิ้ว", "ชิ้น", "", "กล่อง", 100, 0.90, false, 5},
    {"3000044", "กระบอกฉีดยา", "3 ml", "ชิ้น", "", "กล่อง", 100, 1.60, false, 5},
    {"3000055", "ถุงมือยาง", "size M", "คู่", "", "กล่อง", 50, 2.40, false, 8},
    {"3000066", "แอลกอฮอล์ 70%", "450 ml", "ขวด", "", "โหล", 12, 35.00, false, 1},
};

struct Unit {
    int departmentId;
    const char* code;  // the unit's hospital code, stock_department.oldcode
    const char* name;
};

// The first unit is the one whose own database, dispensing and month summaries are generated; the
// others only receive issues in the last two months.
inline constexpr Unit kUnits[] = {
    {11, "03745", "รพ.สต.บ้านหนองบัว"},
    {12, "03746", "รพ.สต.บ้านโคกสูง"},
    {13, "03747", "รพ.สต.บ้านดอนแดง"},
};

inline constexpr const char* kHospitalCode = "11001";
inline constexpr const char* kHospitalName = "โรงพยาบาลนาดี";
// Must equal the warehouse_id of the first stock_warehouse row that the reference data inserts.
inline constexpr int kMainStore = 1;

struct Person {
    const char* pname;
    const char* fname;
    const char* lname;
};

// Positions 0 and 3 are the male titles; the patient rows derive the sex from them, so a
// reordering must be matched there.
inline constexpr const char* kPrefixes[] = {"นาย", "นาง", "นางสาว", "ด.ช.", "ด.ญ."};
inline constexpr const char* kFirstNames[] = {"สมชาย", "สมศรี",    "บุญมี",  "มาลี",  "ประเสริฐ", "วิไล",
                                              "สุรชัย",  "จันทร์เพ็ญ", "ทองดี", "บัวผัน", "ชาญวิทย์",  "นงลักษณ์",
                                              "อำนาจ", "ประไพ",   "สมบัติ", "ลำดวน"};
inline constexpr const char* kLastNames[] = {"ใจดี",      "ศรีสุข",  "บุญเรือง", "แก้วมณี", "พรหมมา", "ทองคำ",
                                             "สายสุวรรณ", "คำแก้ว", "มีสุข",    "ภูมิใจ",  "วงศ์ไทย", "จันทร์หอม"};

}  // namespace orvane::demo::catalog
