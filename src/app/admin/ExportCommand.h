#pragma once

#include "AdminCommand.h"

namespace orvane::admin {

// export drug-catalog --out FILE: the clearing office's drug catalogue of the
// active drugs (comma-separated text, or a workbook when FILE ends in
// ".xlsx"), as the drug catalogue window's "Csv" tab writes it.
// export claim AN --out FILE: the inpatient claim document of an admission,
// from its saved PPA reply, as the claim window writes it (the unit's
// hospital code and name from opdconfig). Both take [--db NAME]; for a
// scheduled monthly submission.
int runExport(const Args& args);

}  // namespace orvane::admin
