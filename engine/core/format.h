#pragma once

#include <string>

namespace mogu {

// A number as text, the shortest digits that read back exactly, as plain decimals from 1e-6
// up to 1e21 and in exponent form outside ("0.5", "100000", "-3.25", "1e+21", "1e-7", "NaN",
// "Infinity").
std::string fmtNum(double v);

// The shortest digits of `v` that read back exactly, in the form "d.ddde+XX" (one digit before
// the point, none after it when there is only one, and at least two exponent digits).
std::string shortestScientific(double v);
// The same found with printf alone, for C++ libraries without floating-point to_chars.
std::string shortestScientificByPrintf(double v);

// Rounded to the nearest integer, halves upwards (-2.5 gives -2).
double roundHalfUp(double v);
// `v` with exactly `digits` decimals, rounding the double's exact decimal value with ties
// away from zero ("0.8", "2.00", 0.125 gives "0.13").
std::string toFixed(double v, int digits);
// toFixed read back as a number.
double roundFixed(double v, int digits);

} // namespace mogu
