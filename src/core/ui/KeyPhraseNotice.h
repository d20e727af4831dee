#pragma once

#include <QString>

namespace orvane {

// Shown when a secret must be stored but the installation has no key phrase
// for the stored-password cipher (a secret is never written in clear).
inline const QString kNoKeyPhrase =
    QStringLiteral("ยังไม่ได้กำหนด key phrase สำหรับเข้ารหัสรหัสผ่าน (orvane-deploy.ini) จึงบันทึกไม่ได้");

}  // namespace orvane
