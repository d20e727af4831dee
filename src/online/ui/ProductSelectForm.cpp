/*
 * Hands the typed text and the state of the show-all box to select_, whose rows fill the list.
 */
#include "online/ui/ProductSelectForm.h"

#include <QCheckBox>

namespace orvane {

ProductSelectForm::ProductSelectForm(DataSource& local, UiServices& ui, QWidget* parent)
    : PopupPicker(
          {GridColumn::field(QStringLiteral("ชื่อสินค้า"), QStringLiteral("name"))}, QStringLiteral("icode"),
          [this](const QString& text) { return select_.search(text, all_ && all_->isChecked()); }, ui,
          parent),
      select_(local)
{
    // Until this line runs all_ is null, and the search callback counts that as unticked.
    all_ = addCheckBox(QStringLiteral("แสดงทุกรายการ"));
}

}  // namespace orvane
