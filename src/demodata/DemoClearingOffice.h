#pragma once

#include "core/source/DataSource.h"

#include <QDate>

namespace orvane::demo {

// The demo unit's data for the clearing-office exports and register checks:
// the office's product categories and income groups, clearing-office codes
// of the drugs, bill codes of a few supplies, a drug catalogue, one admission
// (diagnoses, an operation, two bills, its PPA reply) and a population whose
// identification numbers are those of the patients. Needs the unit's items
// and patients.
void fillClearingOffice(DataSource& his, const QDate& today);

// After the hospital's reference rows: one of its patient-right names differs
// from the unit's and it has a right the unit lacks, for the patient-right check.
void fillHospitalRights(DataSource& dw);

}  // namespace orvane::demo
