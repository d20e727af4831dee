#pragma once

namespace orvane {
class DataSource;
}

namespace orvane::demo {

// The hospital's drug list for its units beside the demo's stock items: Thai
// names and usages of its drugs, a few more items offered to units (also on
// the first unit's online item list, not yet paired), and an item of its
// stores that units may not requisition.
void fillHospitalDrugList(DataSource& dw, int departmentId);

// The same few items in the unit's HIS under codes of the unit's own, so
// that the automatic pairing leaves them for the user to pair by name.
void fillUnitOwnItems(DataSource& his);

}  // namespace orvane::demo
