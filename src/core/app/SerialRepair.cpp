#include "core/app/SerialRepair.h"

#include "core/source/DataSource.h"

#include <QString>

namespace orvane {

void repairSubStockSerials(DataSource& local)
{
    // counter name = key field, then its table; in the order they are repaired
    static const char* const counters[][2] = {
        {"ds_subrequisition_detail_id", "ds_subrequisition_detail"},
        {"ds_substockin_id", "ds_substockin"},
        {"ds_substockin_detail_id", "ds_substockin_detail"},
        {"ds_subrequisition_id", "ds_subrequisition"},
    };
    for (const auto& counter : counters) {
        const QString key = QString::fromLatin1(counter[0]);
        const QString table = QString::fromLatin1(counter[1]);
        // Never lower a counter: keys above the largest in use may already be
        // drawn by a workstation whose document is not saved yet.
        local.getDataSet(QStringLiteral("update serial set serial_no = greatest(ifnull(serial_no, 0), "
                                        "(select ifnull(max(%1), 1) from %2)) where name = ?")
                             .arg(key, table),
                         {key});
    }
}

}  // namespace orvane
