#pragma once

#include "core/script/Value.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvane::script {

// Numbers as text, the way the Delphi run-time library writes and reads them
// (decimal separator '.', thousands separator ',').

// "12", " -7 ", "$1F"; nullopt when the text is not a whole number.
std::optional<qint64> parseInteger(const QString& text);
// "1.5", "-2e3", "12"; nullopt when the text is not a number.
std::optional<double> parseFloat(const QString& text);
// Half to even, as Delphi's Round.
qint64 bankersRound(double value);
// Up to 15 significant digits, exponent form "1E20" for large and tiny values.
QString floatToStr(double value);
// FormatFloat: sections "positive;negative;zero" of '0', '#', '.', ',' and
// literal text (quoted or not); halves round away from zero.
QString formatFloat(const QString& format, double value);
// Format: %s %d %u %f %n %e %g %x %m %% with [-][width][.precision].
QString formatArgs(const QString& format, const std::vector<Value>& args);

}  // namespace orvane::script
