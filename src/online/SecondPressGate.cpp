/*
 * Defines the message SecondPressGate::pass shows on the first press.
 */
#include "online/SecondPressGate.h"

namespace orvane {

const QString SecondPressGate::kMessage = QStringLiteral("ตรวจสอบข้อมูลอีกครั้งก่อนบันทึก");

}  // namespace orvane
