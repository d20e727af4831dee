#pragma once

#include <QString>
#include <QVariant>

namespace orvane {

// How every list and picker names an item: name, " , ", strength (a blank
// when null), " ", units (nothing when null), " [", icode, "]". The drug-plan
// list uses the same pattern over name, content, unit and code1.

// The SQL expression of an item's display name over a table alias ("a").
QString itemDisplayNameSql(const QString& alias);
// The same pattern over a ds_drugplan alias.
QString drugPlanDisplayNameSql(const QString& alias);

// The display name computed from values already read.
QString itemDisplayName(const QVariant& name, const QVariant& strength, const QVariant& units,
                        const QString& icode);

}  // namespace orvane
