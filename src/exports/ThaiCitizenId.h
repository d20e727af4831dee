#pragma once

#include <QStringView>

namespace orvane {

// A Thai national identification number: 13 digits, the last one the check
// digit of the first twelve, (11 - (sum of digit i × (13 - i)) mod 11) mod 10
// for i = 0..11.
bool isValidThaiCitizenId(QStringView number);

}  // namespace orvane
