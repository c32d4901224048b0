#pragma once

#include <string>

namespace mogu {

// A number as a script would print it: integers without a fraction, others in the
// shortest form that reads back exactly ("0.5", "12", "-3.25", "NaN", "Infinity").
std::string fmtNum(double v);

} // namespace mogu
