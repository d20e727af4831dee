#include "core/source/SaveWhole.h"

#include "core/data/RecordSet.h"
#include "core/source/DataSource.h"

namespace orvane {

void saveWhole(DataSource& source, const RecordSet& rows, const QString& targetSql)
{
    if (rows.changeCount() == 0)
        return;
    Transaction tx(source);
    source.updateDelta(rows.changeLog(), targetSql);
    tx.commit();
}

}  // namespace orvane
