#pragma once

#include "core/util/UiServices.h"

namespace orvane {

// The busy cursor for one scope: shown when made, taken back when the scope
// ends, also when an exception leaves it. Nests (UiServices counts).
//
//     BusyGuard busy(ui_);
//     rows_ = source_.getDataSet(sql);   // may throw; the cursor comes back
class BusyGuard {
public:
    explicit BusyGuard(UiServices& ui) : ui_(ui) { ui_.setBusy(true); }
    ~BusyGuard() { ui_.setBusy(false); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    UiServices& ui_;
};

}  // namespace orvane
