/*
 * Answers which fields of a logged change differ and at which index a named field sits, using only
 * the rows and definitions the log already holds.
 */
#include "core/data/ChangeLog.h"

namespace orvane {

bool Change::changed(int field) const
{
    if (kind != ChangeKind::Modify)
        return kind == ChangeKind::Insert;
    if (field < 0 || std::size_t(field) >= original.size() || std::size_t(field) >= current.size())
        return false;
    const QVariant& a = original[std::size_t(field)];
    const QVariant& b = current[std::size_t(field)];
    if (a.isValid() != b.isValid())
        return true;
    // Two nulls count as equal; values are compared only when both are present.
    return a.isValid() && a != b;
}

int ChangeLog::fieldIndex(QStringView name) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (QStringView(fields_[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

}  // namespace orvane
