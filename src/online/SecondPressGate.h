#pragma once

#include "core/util/UiServices.h"

#include <QString>

namespace orvane {

// Editors of the online mode refuse the first press of their save button
// that passes the checks with kMessage ("ตรวจสอบข้อมูลอีกครั้งก่อนบันทึก"), and
// save on the second and every later one.
class SecondPressGate {
public:
    static const QString kMessage;

    // True when this press may save; the first one says kMessage instead.
    bool pass(UiServices& ui)
    {
        if (presses_ == 0) {
            ui.message(kMessage);
            ++presses_;
            return false;
        }
        return true;
    }
    int presses() const { return presses_; }

private:
    int presses_ = 0;
};

}  // namespace orvane
