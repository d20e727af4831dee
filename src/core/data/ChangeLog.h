#pragma once

#include "core/data/FieldType.h"

#include <QVariant>

#include <vector>

namespace orvane {

enum class ChangeKind : std::uint8_t { Insert = 1, Modify = 2, Delete = 3 };

// One logged change. `original` holds the row as it was read (Modify,
// Delete); `current` the row as it is now (Insert, Modify). Values as in
// RecordSet; one entry per field in field order.
struct Change {
    ChangeKind kind = ChangeKind::Insert;
    std::vector<QVariant> original;
    std::vector<QVariant> current;

    // Modify: the fields whose value differs from the original (a row set
    // back to its original value is still a Modify, with no field changed).
    // Insert: every field; Delete: none.
    bool changed(int field) const;
};

// The change log of a record set: what UpdateDelta applies. It travels as a
// record packet (RecordPacket::writeChangeLog) between client and server.
class ChangeLog {
public:
    ChangeLog() = default;
    explicit ChangeLog(std::vector<FieldDef> fields) : fields_(std::move(fields)) {}

    const std::vector<FieldDef>& fields() const { return fields_; }
    const std::vector<Change>& changes() const { return changes_; }
    std::vector<Change>& changes() { return changes_; }
    void add(Change change) { changes_.push_back(std::move(change)); }
    bool isEmpty() const { return changes_.empty(); }
    int size() const { return int(changes_.size()); }
    int fieldIndex(QStringView name) const;  // case-insensitive; -1 when absent

private:
    std::vector<FieldDef> fields_;
    std::vector<Change> changes_;
};

}  // namespace orvane
