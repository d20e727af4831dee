#pragma once

#include "core/data/RecordSet.h"

#include <QMap>
#include <QString>

#include <array>
#include <optional>

namespace orvane {

// What programs share for the whole run of the application: the record sets
// they read and edit, the statement of the last `datarequest` (the target of
// the applyupdate functions) and the script globals. Programs come and go;
// this state stays with the window (or command) that runs them.
struct ScriptHostState {
    // Record set names as programs know them, in the order of `recordSets`.
    static constexpr std::array<const char*, 9> kRecordSetNames = {
        "fcds", "fcds2", "fcds3", "bcds1", "bcds2", "bcds3", "TempCDS", "reportcds", "GlobalDataset"};

    std::array<RecordSet, kRecordSetNames.size()> recordSets;
    QString lastDataRequest;  // FLastDataRequest
    bool cursorBusy = false;  // setcursorbusy(true) holds the busy cursor

    // nullptr when no record set has this name (letter case ignored).
    RecordSet* recordSet(const QString& name);
    RecordSet& fcds() { return recordSets[0]; }
    RecordSet& bcds2() { return recordSets[4]; }

    // The script globals: rows of Name and Value (both text) in GlobalDataset,
    // one row per name (names compared exactly).
    void setGlobal(const QString& name, const QString& value);
    std::optional<QString> global(const QString& name);
};

}  // namespace orvane
