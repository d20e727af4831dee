#pragma once

#include "core/data/TableFile.h"
#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

#include <QDir>

namespace orvane {

// The drug catalogue behind DrugCatalogForm: the active drugs with their
// clearing-office codes (editable and saved back to drugitems), the
// catalogue the office receives, and the HIS's own drugcatalog table. The
// references outlive the object.
class DrugCatalog {
public:
    static const QString kTableFile;  // "HC73519N001_Drugcatalog.csv"
    static const QString kSavedAt;    // "file excel save ไว้ที่ "

    DrugCatalog(DataSource& his, UiServices& ui, QDir clientFolder);

    // The clearing office's product categories (sks_product_category).
    void open();
    RecordSet& categories() { return categories_; }

    // "HOSxP" tab: "แสดงจาก HOSxP" and "บันทึก".
    void showDrugs();
    RecordSet& drugs() { return drugs_; }
    void saveDrugs();

    // "Csv" tab: "นำเข้าจาก HOSxP" and "ส่งออก CSV" to the chosen file.
    void importCatalog();
    RecordSet& catalog() { return catalog_; }
    void exportCatalog(const QString& path);

    // "DRUGCATALOG" tab: "แสดงผล" and "ส่งออก CSV" to kTableFile in the
    // client's folder; returns the path written.
    void showTable();
    RecordSet& table() { return table_; }
    QString exportTable();

    // One row per active drug, columns in the office's order (the column
    // names are the captions of the file).
    static RecordSet catalogQuery(DataSource& his);

private:
    DataSource& his_;
    UiServices& ui_;
    QDir clientFolder_;
    RecordSet categories_;
    RecordSet drugs_;
    RecordSet catalog_;
    RecordSet table_;
};

}  // namespace orvane
