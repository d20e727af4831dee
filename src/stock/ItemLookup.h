#pragma once

#include "core/source/DataSource.h"

#include <optional>

namespace orvane {

// The HIS's items (s_drugitems) by display name, for the main store's item
// look-ups: a search for the pickers and the exact match that turns a chosen
// display name into its item. `source` outlives the look-up; errors are
// DatabaseError.
class ItemLookup {
public:
    explicit ItemLookup(DataSource& source) : source_(source) {}

    // Items whose display name contains the trimmed text (or whose icode
    // starts with it), in name order, at most `limit` of them: fields icode,
    // name (display name), cost. Only items in use unless `includeCancelled`.
    RecordSet search(const QString& text, bool includeCancelled, int limit = 300) const;

    struct Item {
        QString icode;
        QString name;   // display name
        QVariant cost;  // s_drugitems.cost; null when unset
    };
    // The item whose display name is exactly `displayName`; none otherwise.
    std::optional<Item> byDisplayName(const QString& displayName) const;

private:
    DataSource& source_;
};

}  // namespace orvane
