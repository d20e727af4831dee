/*
 * Keeps four record sets, one for each list shown, and refills each from the HIS by its own call.
 * Drugs can be edited and saved through their change log; the catalogue and the drugcatalog table
 * are written to files. Both exports write the set already held and do not query again, so the
 * matching load has to run first.
 */
#include "exports/DrugCatalog.h"

#include "core/util/BusyGuard.h"

namespace orvane {

const QString DrugCatalog::kTableFile = QStringLiteral("HC73519N001_Drugcatalog.csv");
const QString DrugCatalog::kSavedAt = QStringLiteral("file excel save ไว้ที่ ");

DrugCatalog::DrugCatalog(DataSource& his, UiServices& ui, QDir clientFolder)
    : his_(his), ui_(ui), clientFolder_(std::move(clientFolder))
{}

void DrugCatalog::open()
{
    categories_ = his_.getDataSet(
        QStringLiteral("select sks_product_category_id, sks_product_category_name from sks_product_category "
                       "order by sks_product_category_id"));
}

// Replaces the held set, so edits not yet saved are dropped.
void DrugCatalog::showDrugs()
{
    BusyGuard busy(ui_);
    drugs_ = his_.getDataSet(QStringLiteral(
        "select icode, name, sks_product_category_id, did, sks_dfs_code, generic_name, strength, dosageform, "
        "units from drugitems where istatus = \"Y\" order by icode"));
}

// Does nothing before the drugs have been shown. post() comes first so that the row still being
// edited enters the change log. The log is merged last, after the update has returned, so changes
// stay pending if the update throws.
void DrugCatalog::saveDrugs()
{
    if (!drugs_.hasFields())
        return;
    BusyGuard busy(ui_);
    drugs_.post();
    his_.updateDelta(drugs_.changeLog(), QStringLiteral("select * from drugitems"));
    drugs_.mergeChangeLog();
}

// The left join keeps a drug without a register row; its trade name, distributor and manufacturer
// are then null. ISED follows drugaccount: "" gives N, "?1" gives E* and "1" gives E. The three
// date columns all carry lastupdatestdprice.
RecordSet DrugCatalog::catalogQuery(DataSource& his)
{
    return his.getDataSet(QStringLiteral(
        "select d.icode as HospDrugCode, d.sks_product_category_id as ProductCat, \"      \" as TMTIP, "
        "\"  \" as SpecPrep, if(d.generic_name = \"\", d.name, d.generic_name) as GenericName, "
        "dr.tradename as TradeName, d.sks_dfs_code as DFSCode, d.dosageform as `Dosage Form`, "
        "d.strength as Strength, d.units as Content, d.ipd_price as Price, dr.comp as Distributor, "
        "dr.manufacturer as Manufacture, "
        "case when d.drugaccount = \"\" then \"N\" when left(d.drugaccount, 1) = \"?\" then \"E*\" "
        "else \"E\" end as ISED, "
        "d.did as NDC24, \"  \" as Packsize, \"  \" as PackPrice, \"  \" as updateflag, "
        "d.lastupdatestdprice as Datechange, d.lastupdatestdprice as DateUpdate, "
        "d.lastupdatestdprice as DateEffective "
        "from drugitems d left join drugitems_register dr on dr.std_code = d.did "
        "where d.istatus = \"Y\" order by d.icode"));
}

// A snapshot: drugs saved after this appear in the catalogue once it is imported again.
void DrugCatalog::importCatalog()
{
    BusyGuard busy(ui_);
    catalog_ = catalogQuery(his_);
}

void DrugCatalog::exportCatalog(const QString& path)
{
    BusyGuard busy(ui_);
    TableFile::write(path, catalog_, TableFile::fieldColumns(catalog_));
}

void DrugCatalog::showTable()
{
    BusyGuard busy(ui_);
    table_ = his_.getDataSet(QStringLiteral("select * from drugcatalog"));
}

// The inner block ends the busy state before the message is shown. The file name is fixed, so each
// export goes to the same path in the client folder.
QString DrugCatalog::exportTable()
{
    const QString path = clientFolder_.filePath(kTableFile);
    {
        BusyGuard busy(ui_);
        TableFile::write(path, table_, TableFile::fieldColumns(table_));
    }
    ui_.message(kSavedAt + path);
    return path;
}

}  // namespace orvane
