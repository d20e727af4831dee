/*
 * Rejects a wrong length or any character outside ASCII 0 to 9 before comparing the check digit.
 */
#include "exports/ThaiCitizenId.h"

namespace orvane {

bool isValidThaiCitizenId(QStringView number)
{
    if (number.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        const char16_t c = number[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        if (i < 12)
            sum += (c - u'0') * (13 - i);
    }
    // A sum of 352 leaves remainder 0, and 11 % 10 gives check digit 1.
    return (11 - sum % 11) % 10 == number[12].unicode() - u'0';
}

}  // namespace orvane
