/*
 * Copies a record set into a database table in batches, collecting new rows in an empty set shaped
 * like the table and writing its change log when a batch is full.
 */
#include "maintenance/RowImport.h"

#include "core/data/CopyRecordFields.h"
#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

namespace orvane {

int importRows(DataSource& db, UiServices& ui, const QString& table, const RecordSet& rows, int batch)
{
    const QString target = QStringLiteral("select * from `%1`").arg(table);
    RecordSet into = db.getDataSet(target + QStringLiteral(" where 1 = 0"));
    RecordSet from = rows;
    int refused = 0;
    const int count = from.rowCount();
    for (int r = 0; r < count; ++r) {
        // The copy works on the current row, so a private copy of the set is moved and the
        // caller's stays where it was.
        from.moveTo(r);
        into.append();
        copyRecordFields(from, into, true);
        into.post();
        ui.progress(r + 1, count);
        // The second condition writes the remainder: 250 rows with a batch of 100 are written
        // after rows 100, 200 and 250. batch must not be zero.
        if ((r + 1) % batch == 0 || r + 1 == count) {
            refused += db.updateDelta(into.changeLog(), target);
            // Written rows are not kept: the next batch starts empty.
            into.setFields(std::vector<FieldDef>(into.fields()));
            ui.processEvents();
        }
    }
    return refused;
}

}  // namespace orvane
