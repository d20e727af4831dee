#pragma once

#include "core/scripthost/RecordSetObject.h"

namespace orvane {

// A shared record set of the script host as programs see it: everything a
// record set object offers, plus `Data` (its record packet, read and write,
// so `fcds2.Data := HOSxP_GetDataSet(...)` works) and `Delta` (the packet of
// its change log, for update_delta).
class SharedRecordSetObject : public script::RecordSetObject {
public:
    using RecordSetObject::RecordSetObject;

    script::Value get(const QString& name) override;
    void set(const QString& name, const script::Value& value) override;
};

// Record packets travel through programs as text of one character per byte.
script::Value packetValue(const QByteArray& packet);
QByteArray packetBytes(const script::Value& value);

}  // namespace orvane
