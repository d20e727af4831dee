#include "core/source/PickFromSql.h"

#include "core/util/UiServices.h"

namespace orvane {

QString pickFromSql(DataSource& source, UiServices& ui, const QString& sql, const SqlParams& params)
{
    const QStringList items = source.sqlList(sql, params);
    const std::optional<int> chosen = ui.pickFromList(QStringLiteral("กรุณาเลือกรายการ"), items);
    if (!chosen || *chosen < 0 || *chosen >= items.size())
        return {};
    return items[*chosen];
}

}  // namespace orvane
