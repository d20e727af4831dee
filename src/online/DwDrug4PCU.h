#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"

#include <QString>

#include <functional>

namespace orvane {

class UiServices;

// The unit's drug list behind DwDrug4PCUForm: the hospital's items offered
// to units (ds_mainproduct with pcu "Y") beside the unit's own HIS item
// tables, the hospital's drug usages, and the pairing of the unit's online
// items (ds_subproduct) with its HIS codes. `dw` is the data-centre source,
// `local` the unit's HIS; the references outlive the object. Database and
// server errors are DatabaseError.
class DwDrug4PCU {
public:
    static const QString kStatusNotConnected;  // "DW Not Connect"
    static const QString kStatusConnected;     // "Connected"
    static const QString kNotConnected;        // "Not Connect Remote"
    static const QString kNoDepartment;        // the hospital has not set up the unit's department
    static const QString kDepartmentError;     // "department error OR Network Fail"
    static const QString kDone;                // "Done !!! "

    // `reconnect` rebuilds the data-centre client and connects (the
    // session's dwConnected tells how it went).
    DwDrug4PCU(DataSource& dw, DataSource& local, SessionState& session, UiServices& ui,
               std::function<void()> reconnect);

    // "1. เชื่อมต่อ": connects again; true when connected. With a department
    // it reads the hospital's list for units (icode, name) of the matching
    // grid, otherwise it says that the unit has none.
    bool connect();
    const QString& status() const { return status_; }
    const RecordSet& hospitalItems() const { return hospitalItems_; }

    // "2.แสดง": connects, then reads the hospital list (thai_name, unitcost,
    // warehouse_id, icode, drugtype_name, warehouse_name, name, drug_type,
    // add_table, pcu_ok) by drug_type and icode.
    void showHospitalList();
    RecordSet& hospitalList() { return hospitalList_; }

    // The pop-up menu of the hospital list, on the unit's HIS. Each acts on
    // the item of a row in the table its add_table names.
    void setActive(int row, bool active);  // "เปิดการใช้งาน" / "ปิดการใช้งาน"
    // "Update SearchList": every listed item that drugitems (then
    // nondrugitems) has and s_drugitems has not is added to s_drugitems with
    // the fields of the same name. Returns the number added.
    int updateSearchList();
    // "Delete" / "Delete All": only after the user typed OK; false when not.
    bool deleteItem(int row);
    bool deleteAll();

    // "1.แสดง" of the usage tab: the hospital's drugusage rows of the items
    // offered to units.
    RecordSet& showDrugUsage();
    RecordSet& drugUsage() { return drugUsage_; }

    // "แสดงรายการในระบบ Online": the hospital list again, then the unit's
    // department and its items with their pairing; false, having said
    // kDepartmentError, when the department cannot be found.
    bool showMatches();
    qint64 departmentId() const { return departmentId_; }
    // The unit's searchable items (icode, name) to pair with.
    const RecordSet& localItems() const { return localItems_; }
    // icode, department_id, pcu_icode, pcu_icode_match of the department.
    RecordSet& matches() { return matches_; }
    // "จับคู่รายการอัตโนมัติ": an item the unit's s_drugitems has under the
    // same code is paired with it ("Y"); any other is marked "N". Not saved.
    void matchAutomatically();
    // "บันทึก": writes the pairing, says kDone, marks the department's
    // ds_pcu_icode pairs whose codes agree, and reads everything again.
    void saveMatches();
    // "ลบการจับคู่": removes the department's ds_pcu_icode pairs and reads
    // everything again.
    void clearMatches();

private:
    // The HIS table of a hospital-list row: drugitems or nondrugitems.
    QString itemTable(int row);
    // Deletes the listed items of `rows` from their tables.
    void deleteRows(const QList<int>& rows);
    // A statement on ds_pcu_icode whose failure changes nothing the user sees.
    void runIgnoringErrors(const QString& sql);

    DataSource& dw_;
    DataSource& local_;
    SessionState& session_;
    UiServices& ui_;
    std::function<void()> reconnect_;
    QString status_;
    qint64 departmentId_ = 0;
    RecordSet hospitalItems_;
    RecordSet hospitalList_;
    RecordSet drugUsage_;
    RecordSet localItems_;
    RecordSet matches_;
};

}  // namespace orvane
