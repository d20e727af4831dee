/*
 * Loads and edits one department's product lists on the data-centre server. open() has to come
 * first: it settles departmentId_, which the later list reads, new rows and save targets depend
 * on. Edits collect in the record sets until saveWhole() sends them against a select that names
 * the department's rows. The refresh from the store items works on its own copy of the item rows,
 * so it ends by reloading items_ with the last search text.
 */
#include "online/DwProductSubStockConfig.h"

#include "core/data/CopyRecordFields.h"
#include "core/db/SqlText.h"
#include "core/source/SaveWhole.h"
#include "core/util/BusyGuard.h"
#include "stock/ItemDisplayName.h"

namespace orvane {

const QString DwProductSubStockConfig::kChooseDepartment = QStringLiteral("กรุณาเลือกคลังย่อย");
const QString DwProductSubStockConfig::kDone = QStringLiteral("Done !!!");

DwProductSubStockConfig::DwProductSubStockConfig(DataSource& dw, const SessionState& session, UiServices& ui)
    : dw_(dw), session_(session), ui_(ui)
{}

namespace {

using CodeList = DwProductSubStockConfig::CodeList;
// open() sends its statements in this order and moves the results out by the same index. The group
// sources follow at index 3, so a list added here shifts them.
constexpr CodeList kCodeLists[] = {CodeList::Receivers, CodeList::Groups, CodeList::Sources};

}  // namespace

// Three round trips online: what every department shares, the code lists of
// the session's department (known only from the first), then its item list
// alone, so that its rows travel while the server reads them.
void DwProductSubStockConfig::open()
{
    std::vector<RecordSet> shared = dw_.getDataSets(
        {{QStringLiteral("select department_id,department_name,oldcode from stock_department"), {}},
         {QStringLiteral("select * from ds_substockin_type order by ds_substockin_type_code"), {}}});
    departments_ = std::move(shared[0]);
    receiptTypes_ = std::move(shared[1]);
    departmentNames_.clear();
    for (int r = 0; r < departments_.rowCount(); ++r)
        if (departments_.valueAt(r, 0).toLongLong() == session_.dwDepartmentId)
            departmentNames_ << departments_.valueAt(r, 1).toString();
    // 0 means no department: the session's one is not in stock_department. The lists are then read
    // with 0, and canAdd() refuses with the message.
    departmentId_ = departmentNames_.isEmpty() ? 0 : session_.dwDepartmentId;

    std::vector<SqlStatement> own;
    for (CodeList list : kCodeLists)
        own.push_back(codeListStatement(list));
    // "exists" gives a department once however many groups it has; a join would repeat its name
    // for each group. The department's own name is left out, as copying from itself would change
    // nothing.
    own.push_back(
        {QStringLiteral("select d.department_name from stock_department d"
                        " where d.oldcode<>\"\" and d.department_id<>?"
                        " and exists (select 1 from ds_subdrugtype g where g.department_id=d.department_id)"
                        " order by d.department_name"),
         {departmentId_}});
    std::vector<RecordSet> sets = dw_.getDataSets(own);
    for (std::size_t i = 0; i < std::size(kCodeLists); ++i)
        codeList(kCodeLists[i]) = std::move(sets[i]);
    groupSourceNames_ = firstColumnTexts(sets[3]);
    loadItems(search_);
}

SqlStatement DwProductSubStockConfig::codeListStatement(CodeList list) const
{
    // Table and column names cannot be bound, so they come from the fixed names of table() and
    // codeField(); the department is bound.
    return {QStringLiteral("select * from %1 where department_id=? order by %2")
                .arg(table(list), codeField(list)),
            {departmentId_}};
}

RecordSet& DwProductSubStockConfig::loadItems(const QString& search)
{
    // Kept so that refreshFromStore() can reload the list under the same filter.
    search_ = search;
    const QString pattern = sql::likeContaining(search);
    // The left joins keep items whose group or budget code has no entry. Group codes repeat
    // between departments (copyGroupsFrom() makes them so), hence the second condition on g:
    // without it an item would appear once for each department using its code.
    items_ = dw_.getDataSet(
        QStringLiteral(
            "select s.*,d.department_name,%1 as display_name,g.name as group_name,b.name as budget_name"
            " from ds_subproduct s"
            " left join stock_department d on d.department_id=s.department_id"
            " left join ds_subdrugtype g on g.sub_drugtype_code=s.sub_drugtype_code"
            " and g.department_id=s.department_id"
            " left join ds_pcu_budget b on b.pcu_budget_code=s.pcu_budget_code"
            " where s.department_id=? and s.icode<>\"\" and (s.name like ? or s.icode like ?)"
            " order by s.icode")
            .arg(itemDisplayNameSql(QStringLiteral("s"))),
        {departmentId_, pattern, pattern});
    return items_;
}

bool DwProductSubStockConfig::canAdd()
{
    if (departmentId_ > 0)
        return true;
    ui_.message(kChooseDepartment);
    return false;
}

bool DwProductSubStockConfig::icodeLocked(const QString& fromHis)
{
    return fromHis == QLatin1String("HOSxP") || fromHis == QLatin1String("DRUG");
}

int DwProductSubStockConfig::updateActiveProducts(bool overwrite)
{
    return refreshFromStore(false, overwrite);
}

int DwProductSubStockConfig::updateStrength()
{
    return refreshFromStore(true, false);
}

QString DwProductSubStockConfig::departmentRows(const QString& table) const
{
    // The id goes into the text here because the save target is a plain string without parameters;
    // as a qint64 it can add nothing but a number. For department 12 the receivers give "select *
    // from ds_paysubto where department_id=12".
    return QStringLiteral("select * from %1 where department_id=%2").arg(table).arg(departmentId_);
}

int DwProductSubStockConfig::refreshFromStore(bool strengthOnly, bool overwrite)
{
    // The busy guard lives inside writeFromStore(), so it is gone before the message appears. An
    // exception from the write skips both the message and the reload.
    const int total = writeFromStore(strengthOnly, overwrite);
    ui_.message(kDone);
    loadItems(search_);
    return total;
}

int DwProductSubStockConfig::writeFromStore(bool strengthOnly, bool overwrite)
{
    BusyGuard busy(ui_);
    RecordSet main = dw_.getDataSet(
        QStringLiteral("select * from ds_mainproduct where pcu=\"Y\" order by warehouse_id,icode"));
    // The department's items are read once and written back as one change
    // log: the same rows, values and order as one read and write per item.
    RecordSet sub =
        dw_.getDataSet(QStringLiteral("select * from ds_subproduct where department_id=?"), {departmentId_});
    static const char* const kRefresh[] = {"name", "pcu_budget_code", "from_his"};
    static const char* const kStrength[] = {"name",       "strength", "pcu_budget_code",
                                            "dosageform", "cost",     "from_his"};
    const int total = main.rowCount();
    for (int r = 0; r < total; ++r) {
        main.moveTo(r);
        const QString icode = main.asString(main.requireField(u"icode"));
        // An icode kept in two warehouses still makes one row: the item of warehouse 1 is
        // appended, then that of warehouse 2 finds the posted row and edits it. In a refresh the
        // values of the highest warehouse_id therefore remain.
        const bool found = sub.locate(u"icode", icode);
        if (found) {
            sub.edit();
        } else {
            sub.append();
            sub.setValue(u"icode", icode);
            sub.setValue(u"department_id", departmentId_);
        }
        if (strengthOnly) {
            if (found)
                for (const char* field : kStrength)
                    sub.setValue(QString::fromLatin1(field), main.value(QString::fromLatin1(field)));
        } else if (overwrite) {
            copyRecordFields(main, sub, true);
        } else {
            // Runs for new rows as well as found ones, so an item added without overwrite starts
            // with these three fields beside its icode and department.
            for (const char* field : kRefresh)
                sub.setValue(QString::fromLatin1(field), main.value(QString::fromLatin1(field)));
        }
        sub.post();
        ui_.progress(r + 1, total);
        ui_.processEvents();
    }
    // No "Done !!!" over a half-written list.
    saveWhole(dw_, sub, departmentRows(QStringLiteral("ds_subproduct")));
    ui_.progress(0, total);
    return total;
}

// table(), codeField() and codeList() must agree on each list, since reading and saving combine
// them. Groups leaves the switch by break and uses the final return, which also gives a value
// outside the enum a result.
QString DwProductSubStockConfig::table(CodeList list)
{
    switch (list) {
        case CodeList::Receivers:
            return QStringLiteral("ds_paysubto");
        case CodeList::Sources:
            return QStringLiteral("ds_substockin_from");
        case CodeList::Groups:
            break;
    }
    return QStringLiteral("ds_subdrugtype");
}

QString DwProductSubStockConfig::codeField(CodeList list)
{
    switch (list) {
        case CodeList::Receivers:
            return QStringLiteral("ds_paysubto_code");
        case CodeList::Sources:
            return QStringLiteral("ds_substockin_from_code");
        case CodeList::Groups:
            break;
    }
    return QStringLiteral("sub_drugtype_code");
}

RecordSet& DwProductSubStockConfig::codeList(CodeList list)
{
    switch (list) {
        case CodeList::Receivers:
            return receivers_;
        case CodeList::Sources:
            return sources_;
        case CodeList::Groups:
            break;
    }
    return groups_;
}

void DwProductSubStockConfig::appendCodeRow(CodeList list)
{
    RecordSet& rows = codeList(list);
    // Closes an edit still open on another row before the new one starts. The new row itself stays
    // open for the user's input, and saveCodeList() posts it.
    rows.post();
    rows.append();
    rows.setValue(u"department_id", departmentId_);
}

void DwProductSubStockConfig::saveCodeList(CodeList list)
{
    RecordSet& rows = codeList(list);
    rows.post();
    const int department = rows.requireField(u"department_id");
    for (int r = 0; r < rows.rowCount(); ++r) {
        // A row added straight into the list, without appendCodeRow(), has no department yet.
        // Saved like that it would not match department_id=? in the read below and would drop out
        // of the list.
        if (rows.isNullAt(r, department)) {
            rows.moveTo(r);
            rows.edit();
            rows.setValue(department, departmentId_);
            rows.post();
        }
    }
    saveWhole(dw_, rows, departmentRows(table(list)));
    // Reading again puts added rows in their place by code and shows what the server now holds.
    const SqlStatement reread = codeListStatement(list);
    rows = dw_.getDataSet(reread.sql, reread.params);
}

void DwProductSubStockConfig::copyGroupsFrom(const QString& departmentName)
{
    const RecordSet source =
        dw_.getDataSet(QStringLiteral("select g.sub_drugtype_code,g.name from ds_subdrugtype g"
                                      " join stock_department d on d.department_id=g.department_id"
                                      " where d.department_name=? order by g.sub_drugtype_code"),
                       {departmentName});
    groups_.post();
    for (int r = 0; r < source.rowCount(); ++r) {
        const QVariant code = source.valueAt(r, 0);
        // With groups 01 and 02 here and 02 and 03 in the source, 01 stays as it is, 02 takes the
        // source's name and 03 is appended. A department name that matches nothing gives no rows
        // and changes no group.
        if (groups_.locate(u"sub_drugtype_code", code)) {
            groups_.edit();
        } else {
            groups_.append();
            groups_.setValue(u"department_id", departmentId_);
        }
        groups_.setValue(u"sub_drugtype_code", code);
        groups_.setValue(u"name", source.valueAt(r, 1));
        groups_.post();
    }
}

}  // namespace orvane
