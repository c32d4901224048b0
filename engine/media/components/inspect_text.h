#pragma once

#include <string>

namespace mogu {

// Rounding as a script's Math.round: halves go up (-2.5 gives -2).
double roundHalfUp(double v);
// A number rounded to `digits` decimals the way a script's toFixed rounds (exact decimal
// value of the double, ties away from zero), read back as a number.
double roundFixed(double v, int digits);

} // namespace mogu
