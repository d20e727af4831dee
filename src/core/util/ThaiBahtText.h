#pragma once

#include <QString>

namespace orvane {

// The amount in Thai words, as printed on documents: the baht words ending in
// "บาท", then, when there are satang, their words and "สตางค์". The amount is
// rounded to satang and read by digit position; digits from ten thousand
// million upwards are not read, and the sign is not written (a negative
// amount reads as its absolute value). "" for a value that is not finite.
QString ThaiBahtText(double amount);

}  // namespace orvane
