/*
 * Edits one ds_subproduct row of a department, held in item_ until save() writes it to the
 * data-centre server. open() has to run first: it loads the row or starts a new one, and reads the
 * stores, groups and names that go with it. The changing methods bring item_ into edit state
 * through editing(), set fields and post, so their results gather in its change log and are
 * written together. Codes in use and PCU names are looked up in the unit's own database instead.
 */
#include "online/DwSubProductConfigEditor.h"

#include "core/data/CopyRecordFields.h"
#include "core/source/SaveWhole.h"
#include "stock/ItemDisplayName.h"

#include <QRandomGenerator>

#include <cmath>

namespace orvane {

const QString DwSubProductConfigEditor::kChooseStore = QStringLiteral("กรุณาเลือกคลัง");

DwSubProductConfigEditor::DwSubProductConfigEditor(DataSource& dw, DataSource& local, UiServices& ui)
    : dw_(dw), local_(local), ui_(ui)
{}

void DwSubProductConfigEditor::open(qint64 departmentId, const QString& icode)
{
    // Kept for later calls: copyFromStoreItem puts it back after a copy, and save() limits its
    // target by it.
    departmentId_ = departmentId;
    warehouses_ =
        dw_.getDataSet(QStringLiteral("select warehouse_id,warehouse_name from stock_warehouse"
                                      " order by warehouse_id"));
    warehouseNames_.clear();
    // Names are taken by position, so warehouse_name must stay the second column of the select.
    for (int r = 0; r < warehouses_.rowCount(); ++r)
        warehouseNames_ << warehouses_.valueAt(r, 1).toString();
    departmentName_ = dw_.sqlString(
        QStringLiteral("select department_name from stock_department where department_id=?"), {departmentId});
    groups_ = dw_.getDataSet(QStringLiteral("select sub_drugtype_code,name from ds_subdrugtype"
                                            " where department_id=? order by sub_drugtype_code"),
                             {departmentId});
    item_ = dw_.getDataSet(QStringLiteral("select * from ds_subproduct where department_id=? and icode=?"),
                           {departmentId, icode});
    isNew_ = item_.isEmpty();
    // The requested icode is not put into the new row: an unknown code opens an item without one
    // until it is set, for example by makeCode.
    if (isNew_) {
        item_.append();
        item_.setValue(u"department_id", departmentId);
        item_.setValue(u"istatus", QStringLiteral("Y"));
        item_.post();
    }
    item_.first();
    readPcuLabel();
}

void DwSubProductConfigEditor::editing()
{
    // A row already being entered or changed is left in its state; edit() is called from Browse
    // alone.
    if (item_.state() == RecordSet::State::Browse)
        item_.edit();
}

void DwSubProductConfigEditor::readPcuLabel()
{
    const QString pcuIcode = item_.asString(item_.requireField(u"pcu_icode"));
    // Cleared ahead of the early return, so an item without a pcu_icode does not keep the label of
    // the item opened before.
    pcuLabel_.clear();
    if (pcuIcode.isEmpty())
        return;
    pcuLabel_ = local_.sqlString(QStringLiteral("select %1 from ds_subproduct s where s.main_icode=? limit 1")
                                     .arg(itemDisplayNameSql(QStringLiteral("s"))),
                                 {pcuIcode});
}

// Draws until a code is free in the local database; the data centre is not asked. The loop has no
// other end, so a given draw must sooner or later return an unused number.
QString DwSubProductConfigEditor::makeCode(const std::function<int()>& draw)
{
    const auto next = draw ? draw : [] { return int(QRandomGenerator::global()->bounded(1, 9999999)); };
    QString code;
    do {
        // Pads with zeros to seven digits: a draw of 42 becomes 0000042.
        code = QStringLiteral("%1").arg(next(), 7, 10, QLatin1Char('0'));
    } while (local_.sqlData(QStringLiteral("select 1 from ds_subproduct where icode=? limit 1"), {code})
                 .isValid());
    editing();
    item_.setValue(u"icode", code);
    item_.post();
    return code;
}

int DwSubProductConfigEditor::packRatio(const QVariant& qtyPerPack, const QVariant& packQty)
{
    bool okQty = false;
    bool okPack = false;
    const double perPack = qtyPerPack.toDouble(&okQty);
    const double pack = packQty.toDouble(&okPack);
    // A zero packqty must not reach the division: the infinity or NaN it gives has no defined
    // conversion to int.
    if (!okQty || !okPack || qtyPerPack.isNull() || packQty.isNull() || pack == 0)
        return 0;
    // Rounds up, so a part pack counts as a whole one: 10 / 4 = 2.5 gives 3, while 12 / 4 gives
    // exactly 3.
    return int(std::ceil(perPack / pack));
}

int DwSubProductConfigEditor::computePackRatio()
{
    editing();
    const int ratio = packRatio(item_.value(u"qty_per_pack"), item_.value(u"packqty"));
    // A ratio of 0 is stored too and replaces the earlier pack_ratio.
    item_.setValue(u"pack_ratio", ratio);
    item_.post();
    return ratio;
}

qint64 DwSubProductConfigEditor::storeForCopy(const QString& warehouseName)
{
    const qint64 id = warehouses_.locate(u"warehouse_name", warehouseName)
                          ? warehouses_.asInteger(warehouses_.requireField(u"warehouse_id"))
                          : 0;
    if (id == 0)
        ui_.message(kChooseStore);
    return id;
}

void DwSubProductConfigEditor::copyFromStoreItem(qint64 warehouseId, const PickedItem& picked)
{
    editing();
    item_.setValue(u"icode", picked.icode);
    item_.setValue(u"name", picked.icode.isEmpty() ? QString() : picked.name);
    if (!picked.icode.isEmpty()) {
        const RecordSet main =
            dw_.getDataSet(QStringLiteral("select * from ds_mainproduct where icode=? and warehouse_id=?"),
                           {picked.icode, warehouseId});
        // No match, or several, leaves just the picked code and name in the item.
        if (main.rowCount() == 1) {
            copyRecordFields(main, item_, true);
            // The copy goes by field name and can overwrite department_id, so the opened
            // department is set again after it.
            item_.setValue(u"department_id", departmentId_);
        }
    }
    item_.post();
}

void DwSubProductConfigEditor::matchPcuCode(const PickedItem& picked)
{
    editing();
    // An empty pick is stored as null, not as empty text.
    item_.setValue(u"pcu_icode", picked.icode.isEmpty() ? QVariant() : QVariant(picked.icode));
    item_.post();
    // Taken from the pick itself, without the lookup that open() makes.
    pcuLabel_ = picked.icode.isEmpty() ? QString() : picked.name;
}

bool DwSubProductConfigEditor::save()
{
    // Posting first lets a change still in progress count in the test below.
    item_.post();
    if (item_.changeCount() == 0)
        return false;
    // The target names the table and the department only: the item's code is
    // typed text and stays out of the statement (the change log keys the row).
    saveWhole(dw_, item_,
              QStringLiteral("select * from ds_subproduct where department_id=%1").arg(departmentId_));
    // Reached only when saveWhole did not throw: after a failed write the log is not merged and
    // isNew_ keeps its value.
    item_.mergeChangeLog();
    isNew_ = false;
    return true;
}

}  // namespace orvane
