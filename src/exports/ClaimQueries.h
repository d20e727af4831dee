#pragma once

#include "core/source/DataSource.h"
#include "exports/ClaimDocument.h"

namespace orvane::claim {

// The queries of the inpatient claim export; each takes the admission
// number (AN) as a bound value. Date and time columns come formatted as the
// claim document writes them.

// an, dchdate, regdate, regtime, ptname (title + first name + blank + last name).
RecordSet admission(DataSource& his, const QString& an);
// The admission's ds_sks_ppa row (none when never saved).
RecordSet ppa(DataSource& his, const QString& an);
RecordSet ipadt(DataSource& his, const QString& an);
// Diagnoses, then procedures.
RecordSet ipdxop(DataSource& his, const QString& an);
// One row per bill (finance_number) not cancelled.
RecordSet invoices(DataSource& his, const QString& an);
RecordSet invoiceItems(DataSource& his, const QString& an, const QString& financeNumber);

// The rows of the document (IPADT, IPDxOP, the invoices with their items);
// the caller fills the header and the authorisation.
ClaimContent readContent(DataSource& his, const QString& an);

}  // namespace orvane::claim
