/*
 * Keeps the ds_subproduct settings in step with the HIS items, in the local database and in a
 * department's rows of a second source, and edits single products. Both bulk updates load the HIS
 * items and the existing rows, merge them by item code in memory, and write the result as one
 * change log. The editor works on one row at a time: open() loads or appends it, set() changes it,
 * and save() checks a new row for duplicates before writing.
 */
#include "stock/ProductConfig.h"

#include "core/data/CopyRecordFields.h"
#include "core/db/SqlText.h"
#include "core/source/SaveWhole.h"
#include "core/util/BusyGuard.h"
#include "stock/ItemDisplayName.h"

namespace orvane {

const QString ProductConfig::kChooseDepartment = QStringLiteral("กรุณาเลือกหน่วยงาน");
const QString ProductConfig::kDone = QStringLiteral("Done !!!");
const QString ProductConfig::kLinked = QStringLiteral("Done !!! ");

namespace {

// Read from the HIS row and written under the same names, so each must exist in both tables.
const char* const kCopied[] = {"name", "strength", "units", "dosageform", "istatus", "cost"};

void copyDescription(const RecordSet& his, RecordSet& row)
{
    for (const char* field : kCopied)
        row.setValue(QString::fromLatin1(field), his.value(QString::fromLatin1(field)));
}

// Each HIS item's row in `rows`, edited where its code is found and appended
// with the code (and `departmentId`, when given) where not, then filled by
// `fill` from the item (the current row of `his`): one change log that never
// holds a second row of an item.
template <typename Fill>
void mergeHisItems(RecordSet& his, RecordSet& rows, qint64 departmentId, UiServices& ui, Fill fill)
{
    // `fill` reads the current row of `his` and writes the current row of `rows`, so both are
    // positioned before it runs.
    const int total = his.rowCount();
    for (int r = 0; r < total; ++r) {
        his.moveTo(r);
        const QString icode = his.asString(his.requireField(u"icode"));
        // A code found moves `rows` to its row. Rows appended earlier in this loop are searched
        // too, so a code repeated in `his` edits the first one's row.
        if (rows.locate(u"icode", icode)) {
            rows.edit();
        } else {
            rows.append();
            rows.setValue(u"icode", icode);
            if (departmentId > 0)
                rows.setValue(u"department_id", departmentId);
        }
        fill();
        rows.post();
        ui.progress(r + 1, total);
        ui.processEvents();
    }
    ui.progress(0, total);
}

}  // namespace

// Without a second source the department becomes 0, which makes linkToHis() stop before it uses
// the null pointer.
ProductConfig::ProductConfig(DataSource& local, DataSource* dw, qint64 departmentId, UiServices& ui)
    : local_(local), dw_(dw), departmentId_(dw ? departmentId : 0), ui_(ui)
{}

RecordSet& ProductConfig::loadItems(const QString& search)
{
    // Remembered so that updateFromHis() can reload the same list afterwards.
    search_ = search.trimmed();
    // The inner select exists because MySQL does not accept a column alias in the where clause of
    // the same select.
    items_ = local_.getDataSet(
        QStringLiteral("select * from (select s.icode,s.item_max,s.item_min,%1 as product_name"
                       " from ds_subproduct s where s.icode<>\"\") p"
                       " where p.product_name like ? order by p.product_name")
            .arg(itemDisplayNameSql(QStringLiteral("s"))),
        {sql::likeContaining(search_)});
    return items_;
}

void ProductConfig::updateFromHis(bool replace)
{
    {
        BusyGuard busy(ui_);
        RecordSet his = local_.getDataSet(QStringLiteral("select * from s_drugitems order by icode"));
        // Read once and written back as one change log: an item already set
        // up is edited, a missing one appended, never a second row.
        RecordSet rows = local_.getDataSet(QStringLiteral("select * from ds_subproduct"));
        // Passing 0 keeps the merge from setting a department; without `replace`, the fill sets it
        // on edited and appended rows alike.
        mergeHisItems(his, rows, 0, ui_, [&] {
            if (replace) {
                copyRecordFields(his, rows, true);
            } else {
                rows.setValue(u"department_id", departmentId_);
                copyDescription(his, rows);
            }
        });
        saveWhole(local_, rows, QStringLiteral("select * from ds_subproduct"));
    }
    // The block above has ended, and the busy guard with it, before the message appears.
    ui_.message(kDone);
    loadItems(search_);
}

bool ProductConfig::linkToHis()
{
    if (departmentId_ <= 0) {
        ui_.message(kChooseDepartment);
        return false;
    }
    {
        BusyGuard busy(ui_);
        RecordSet his = local_.getDataSet(QStringLiteral("select * from s_drugitems order by icode"));
        // Limited to the department's rows, so an item set up only for another department is
        // appended here with this department's id.
        RecordSet rows = dw_->getDataSet(QStringLiteral("select * from ds_subproduct where department_id=?"),
                                         {departmentId_});
        mergeHisItems(his, rows, departmentId_, ui_, [&] {
            copyDescription(his, rows);
            // Replaces the cost just copied, turning a null into 0, so it must come after
            // copyDescription().
            rows.setValue(u"cost", his.value(u"cost").toDouble());
            rows.setValue(u"from_his", QStringLiteral("HOSxP_PCU"));
        });
        saveWhole(*dw_, rows,
                  QStringLiteral("select * from ds_subproduct where department_id=%1").arg(departmentId_));
    }
    ui_.message(kLinked);
    return true;
}

// An empty code counts as new whatever the query finds, so save() then runs its duplicate checks.
void ProductConfigEditor::open(const QString& icode)
{
    icode_ = icode;
    row_ = local_.getDataSet(QStringLiteral("select * from ds_subproduct where icode=? limit 1"), {icode});
    isNew_ = icode.isEmpty() || row_.isEmpty();
    if (row_.isEmpty())
        row_.append();
    else
        row_.edit();
}

void ProductConfigEditor::set(QStringView field, const QVariant& value)
{
    // Lets a field be set when no edit is open, such as after save() has posted the row.
    if (row_.state() == RecordSet::State::Browse)
        row_.edit();
    row_.setValue(field, value);
}

// Returns false, with a message naming the product already there, when a new row's code or name is
// taken; nothing is posted then, so the input can be corrected and saved again.
bool ProductConfigEditor::save()
{
    if (isNew_) {
        const QString icode = row_.value(u"icode").toString();
        const QString name = row_.value(u"name").toString().trimmed();
        const QVariant usedName =
            local_.sqlData(QStringLiteral("select name from ds_subproduct where icode=? limit 1"), {icode});
        // Validity decides, not content: a result that is valid but empty still counts as a code
        // in use.
        if (usedName.isValid()) {
            ui_.message(QStringLiteral("รหัสซ้ำ") + icode + QStringLiteral(" : ") + usedName.toString());
            return false;
        }
        const QVariant usedCode =
            local_.sqlData(QStringLiteral("select icode from ds_subproduct where name=? limit 1"), {name});
        if (usedCode.isValid()) {
            ui_.message(QStringLiteral("ชื่อซ้ำ ") + name + QStringLiteral(" : ") + usedCode.toString());
            return false;
        }
    }
    row_.post();
    saveWhole(local_, row_, QStringLiteral("select * from ds_subproduct"));
    // Done only after the write: if saveWhole() throws, the changes stay pending and the row stays
    // new. Once written, clearing isNew_ keeps the next save from reporting the row as a duplicate
    // of itself.
    row_.mergeChangeLog();
    isNew_ = false;
    return true;
}

}  // namespace orvane
