/*
 * Supplies the popup picker with the local department's items, keyed by icode; the first check box
 * is read anew at each search.
 */
#include "substock/ui/ProductSubSelectForm.h"

#include "substock/LocalSubStock.h"

#include <QCheckBox>

namespace orvane {

ProductSubSelectForm::ProductSubSelectForm(DataSource& source, UiServices& ui, bool showSub, QWidget* parent)
    : PopupPicker(
          {GridColumn::field(QStringLiteral("ชื่อสินค้า"), QStringLiteral("name")).width(48),
           GridColumn::field(QStringLiteral("FROM HIS"), QStringLiteral("from_his"))},
          QStringLiteral("icode"),
          [this](const QString& text) {
              // The base class receives this lambda before select_ and showSub_ exist, so no
              // search may run during its construction. While all_ is null the box counts as
              // unchecked.
              return select_.search(text,
                                    {localsubstock::kDepartmentId, all_ && all_->isChecked(), showSub_});
          },
          ui, parent),
      select_(source),
      showSub_(showSub)
{
    all_ = addCheckBox(QStringLiteral("แสดงทุกรายการ"));
    addCheckBox(QStringLiteral("แสดงเฉพาะใน HOSxP"));
}

}  // namespace orvane
