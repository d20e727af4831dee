/*
 * Builds the bill group list from the HIS, writes it to a CSV file and stores it in
 * ds_sks_billgroup. import() fills rows_ for display and for the file; exportRows() writes those
 * rows, then refills the table by running the same query inside the insert. import() therefore has
 * to come first, and the table reflects the HIS at the time of export.
 */
#include "exports/SksBillGroup.h"

#include "core/data/TableFile.h"
#include "core/util/BusyGuard.h"

namespace orvane {

const QString SksBillGroup::kFile = QStringLiteral("HC73519N001_Billgroup.csv");
const QString SksBillGroup::kSavedAt = QStringLiteral("file excel save ไว้ที่ ");

namespace {

// The columns in ds_sks_billgroup's order; `?` is today as yyyymmdd.
const QString kQuery = QStringLiteral(
    "select ifnull(i.std_group, \"03\") as BILLGROUP, "
    "if(i.std_group is null, \"1.1.1(1)\", i.outline) as SIMBGROUP, s.icode as CODE, n.organ_code as CSCODE, "
    "s.name as DEFFINITION, if(n.icode is null, s.units, n.unit) as UNIT, "
    "if(n.icode is null, d.ipd_price, n.ipd_price) as RATE, \"001\" as REVRATE, ? as DATEEEFFF, "
    "\"        \" as DATEEXP "
    "from s_drugitems s left join income i on i.income = s.income "
    "left join nondrugitems n on n.icode = s.icode left join drugitems d on d.icode = s.icode "
    "where (s.istatus = \"Y\" and n.billcode is not null and n.billcode <> \"\") "
    "or s.icode in (select distinct hospdrugcode from drugcatalog) "
    "order by i.std_group, i.outline, s.icode");

// 2 January 2024 gives "20240102".
QString stamp(const QDate& today)
{
    return today.toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace

SksBillGroup::SksBillGroup(DataSource& his, UiServices& ui, QDir clientFolder)
    : his_(his), ui_(ui), clientFolder_(std::move(clientFolder))
{}

void SksBillGroup::import(const QDate& today)
{
    BusyGuard busy(ui_);
    rows_ = his_.getDataSet(kQuery, {stamp(today)});
}

// Without imported rows it returns "" and leaves both file and table alone. The date given here
// goes into the table; the file carries the one given to import().
QString SksBillGroup::exportRows(const QDate& today)
{
    if (rows_.isEmpty())
        return {};
    const QString path = clientFolder_.filePath(kFile);
    {
        BusyGuard busy(ui_);
        // The file comes first, so if writing it throws, the table has not been touched.
        TableFile::write(path, rows_, TableFile::fieldColumns(rows_));
        // Delete and insert share one transaction, so the old rows do not go without the new ones
        // taking their place.
        Transaction tx(his_);
        his_.getDataSet(QStringLiteral("delete from ds_sks_billgroup"));
        // The insert matches kQuery by position, so this column list and the select list must be
        // changed together.
        his_.getDataSet(QStringLiteral("insert into ds_sks_billgroup (BILLGROUP, SIMBGROUP, CODE, CSCODE, "
                                       "DEFFINITION, UNIT, RATE, REVRATE, DATEEEFFF, DATEEXP) ") +
                            kQuery,
                        {stamp(today)});
        tx.commit();
    }
    // Shown after the inner block, when the busy state is over and the rows are committed.
    ui_.message(kSavedAt + path);
    return path;
}

}  // namespace orvane
