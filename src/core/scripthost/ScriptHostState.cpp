/*
 * Finds shared record sets by name and keeps the script globals as rows of one of them. Reading
 * and writing a global both go through globalDataset, which creates the two columns on first use,
 * and then findName, which leaves the cursor on the row it found.
 */
#include "core/scripthost/ScriptHostState.h"

namespace orvane {

RecordSet* ScriptHostState::recordSet(const QString& name)
{
    for (std::size_t i = 0; i < kRecordSetNames.size(); ++i)
        if (name.compare(QLatin1String(kRecordSetNames[i]), Qt::CaseInsensitive) == 0)
            return &recordSets[i];
    return nullptr;
}

static RecordSet& globalDataset(ScriptHostState& state)
{
    // The last slot is GlobalDataset only while that name stays last in kRecordSetNames.
    RecordSet& set = state.recordSets.back();
    if (!set.hasFields()) {
        FieldDef name;
        name.name = QStringLiteral("Name");
        name.size = 255;
        FieldDef value = name;
        value.name = QStringLiteral("Value");
        set.setFields({name, value});
    }
    return set;
}

static bool findName(RecordSet& set, const QString& name)
{
    for (int row = 0; row < set.rowCount(); ++row)
        if (set.valueAt(row, 0).toString() == name) {
            set.moveTo(row);
            return true;
        }
    return false;
}

void ScriptHostState::setGlobal(const QString& name, const QString& value)
{
    RecordSet& set = globalDataset(*this);
    // findName has made the matching row current, so edit changes that row instead of adding a
    // second one.
    if (findName(set, name))
        set.edit();
    else {
        set.append();
        set.setValue(0, name);
    }
    set.setValue(1, value);
    set.post();
    set.mergeChangeLog();
}

std::optional<QString> ScriptHostState::global(const QString& name)
{
    RecordSet& set = globalDataset(*this);
    if (!findName(set, name))
        return std::nullopt;
    return set.value(1).toString();
}

}  // namespace orvane
