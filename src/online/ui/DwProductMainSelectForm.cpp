/*
 * Supplies the base picker with a product search whose store and flags are fixed at construction,
 * while the box for all products is read again at each search.
 */
#include "online/ui/DwProductMainSelectForm.h"

#include <QCheckBox>

namespace orvane {

DwProductMainSelectForm::DwProductMainSelectForm(DataSource& dw, UiServices& ui, qint64 warehouseId,
                                                 bool showSub, bool isPcu, QWidget* parent)
    : PopupPicker(
          {GridColumn::field(QStringLiteral("ชื่อสินค้า"), QStringLiteral("name")),
           GridColumn::field(QStringLiteral("คลังสินค้า"), QStringLiteral("warehouse_name")),
           GridColumn::field(QStringLiteral("FROM HIS"), QStringLiteral("from_his")),
           GridColumn::field(QStringLiteral("ชื่อสินค้าในคลังใหญ่"), QStringLiteral("drugplan_name")).hidden()},
          QStringLiteral("icode"), [this](const QString& text) { return find(text); }, ui, parent),
      select_(dw)
{
    options_.warehouseId = warehouseId;
    options_.showSub = showSub;
    options_.pcuOnly = isPcu;
    all_ = addCheckBox(QStringLiteral("แสดงทุกรายการ"));
    QCheckBox* pcu = addCheckBox(QStringLiteral("หน่วยงาน รพสต."), isPcu);
    // Mouse clicks pass this box by. It only displays the caller's choice: the search takes the
    // flag from options_ and does not read the box back.
    pcu->setAttribute(Qt::WA_TransparentForMouseEvents);
}

RecordSet DwProductMainSelectForm::find(const QString& text)
{
    // all_ stays null until the constructor has added the box, so a search before that counts as
    // unticked.
    options_.allProducts = all_ && all_->isChecked();
    return select_.search(text, options_);
}

QString DwProductMainSelectForm::name() const
{
    return icode().isEmpty() ? QString() : rows().value(u"name").toString();
}

}  // namespace orvane
