#pragma once

#include "core/data/FieldType.h"

namespace orvane {

// A field of a record set built in memory for a grid (no origin table).
inline FieldDef viewField(const QString& name, FieldType type, int size = 0)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

}  // namespace orvane
