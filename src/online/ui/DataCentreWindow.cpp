/*
 * Fetches the workspace's data-centre source for a caller, which still has to test for nullptr.
 */
#include "online/ui/DataCentreWindow.h"

#include "core/app/Workspace.h"
#include "online/DwPrList.h"

namespace orvane {

DataSource* dataCentreOrTell(Workspace& ws)
{
    DataSource* source = ws.dataCentre();
    if (!source)
        ws.ui().message(DwPrList::kNotConnected);
    return source;
}

}  // namespace orvane
