#pragma once

#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

#include <functional>

namespace orvane {

// The patient-right check behind pttypeForm: the unit's `pttype` and
// `provis_instype` beside the hospital's, read through the data-centre
// server. Each set starts with kMarkField, which says how a row differs from
// the other side (by key: `pttype`, `code`), since finding the differences is
// what the check is for. The references outlive the object.
class PttypeCheck {
public:
    static const QString kNotConnected;  // "Not Connect Remote"
    static const QString kMarkField;     // "ตรวจสอบ"
    static const QString kOnlyHere;      // the other side has no row with this key
    static const QString kDiffers;       // same key, another value in a shared column

    // Connects to the data-centre server anew; its source, or nullptr when
    // the connection is not up.
    using Connect = std::function<DataSource*()>;

    PttypeCheck(DataSource& local, UiServices& ui, Connect connect);

    // "Refresh": the local tables; then, after connecting anew, the
    // hospital's, with the differences marked on both sides; "Not Connect
    // Remote" (the local tables still shown, unmarked, the hospital's empty)
    // when the server is not reached.
    void refresh();

    RecordSet& hospitalPttype() { return hospitalPttype_; }
    RecordSet& unitPttype() { return unitPttype_; }
    RecordSet& hospitalInstype() { return hospitalInstype_; }
    RecordSet& unitInstype() { return unitInstype_; }

    // Both sets again, each with kMarkField first: kOnlyHere, kDiffers or null.
    static void markDifferences(RecordSet& hospital, RecordSet& unit, const QString& key);

private:
    DataSource& local_;
    UiServices& ui_;
    Connect connect_;
    RecordSet hospitalPttype_;
    RecordSet unitPttype_;
    RecordSet hospitalInstype_;
    RecordSet unitInstype_;
};

}  // namespace orvane
