/*
 * Supplies the base picker with a product search limited to one department, whose id is fixed at
 * construction.
 */
#include "online/ui/DwProductSubSelectForm.h"

#include <QCheckBox>

namespace orvane {

DwProductSubSelectForm::DwProductSubSelectForm(DataSource& dw, UiServices& ui, qint64 departmentId,
                                               QWidget* parent)
    : PopupPicker(
          {GridColumn::field(QStringLiteral("ชื่อสินค้า"), QStringLiteral("name")),
           GridColumn::field(QStringLiteral("ชื่อสินค้าในคลังใหญ่"), QStringLiteral("drugplan_name")),
           GridColumn::field(QStringLiteral("คลังสินค้า"), QStringLiteral("department_name")),
           GridColumn::field(QStringLiteral("FROM HIS"), QStringLiteral("from_his"))},
          QStringLiteral("icode"),
          [this](const QString& text) {
              // The base class receives this function before the members it uses are constructed,
              // so it must not be called during the base constructor. The box is read at each
              // search, and while all_ is null it counts as unticked.
              return select_.search(text, {departmentId_, all_ && all_->isChecked()});
          },
          ui, parent),
      select_(dw),
      departmentId_(departmentId)
{
    all_ = addCheckBox(QStringLiteral("แสดงทุกรายการ"));
}

}  // namespace orvane
