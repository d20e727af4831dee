#pragma once

#include <QVariant>

#include <utility>
#include <vector>

namespace orvane {

class RecordSet;

// The change log a data packet carries, gathered while its rows are read and
// put on the record set once all of them are (the packet readers).
struct PacketChanges {
    std::vector<int> inserted;
    std::vector<std::pair<int, std::vector<QVariant>>> modified;  // row, original values
    std::vector<std::vector<QVariant>> deleted;

    void restoreTo(RecordSet& set) const;
};

}  // namespace orvane
