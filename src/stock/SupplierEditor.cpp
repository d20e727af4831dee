/*
 * Loads a supplier or appends an empty row, takes changes field by field and writes the row once
 * it has a name. The row's state tells save() whether the supplier is new.
 */
#include "stock/SupplierEditor.h"

#include "core/source/SaveWhole.h"

namespace orvane {

const QString SupplierEditor::kNoName = QStringLiteral("กรุณาระบุชื่อผู้จำหน่าย");

void SupplierEditor::open(qint64 supplierId)
{
    row_ =
        source_.getDataSet(QStringLiteral("select * from stock_supplier where supplier_id=?"), {supplierId});
    if (row_.isEmpty())
        row_.append();
    else
        row_.edit();
}

void SupplierEditor::set(QStringView field, const QVariant& value)
{
    if (row_.state() == RecordSet::State::Browse)
        row_.edit();
    row_.setValue(field, value);
}

bool SupplierEditor::save()
{
    // A name made of blanks counts as missing. Trimming serves the test alone; the stored name
    // keeps its spaces.
    if (row_.value(u"supplier_name").toString().trimmed().isEmpty()) {
        ui_.message(kNoName);
        return false;
    }
    // The key is drawn after the name check, so a refused save uses up no number, and it is set
    // before post() so that the posted row carries it.
    if (row_.state() == RecordSet::State::Insert)
        row_.setValue(u"supplier_id", source_.serialNumber(QStringLiteral("supplier_id")));
    row_.post();
    saveWhole(source_, row_, QStringLiteral("select * from stock_supplier"));
    row_.mergeChangeLog();
    return true;
}

}  // namespace orvane
