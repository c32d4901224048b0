#include "engine/core/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace mogu {

std::string shortestScientificByPrintf(double v) {
    // The fewest significant digits whose correctly rounded value reads back exactly: the
    // same digits the shortest conversion gives.
    char buf[40];
    for (int precision = 0; precision < 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision, v);
        if (std::strtod(buf, nullptr) == v) return buf;
    }
    std::snprintf(buf, sizeof buf, "%.16e", v);
    return buf;
}

std::string shortestScientific(double v) {
#ifdef __cpp_lib_to_chars
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    return std::string(buf, res.ptr);
#else
    // The browser build's C++ library has no floating-point to_chars.
    return shortestScientificByPrintf(v);
#endif
}

std::string fmtNum(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0) return "0";
    // The shortest digits that read back exactly, as d.ddde<exp>; the layout is ours.
    const std::string sciText = shortestScientific(std::fabs(v));
    const std::string_view sci(sciText);
    const size_t e = sci.find('e');
    std::string digits(1, sci[0]);
    if (e > 1) digits.append(sci.substr(2, e - 2));
    int exp = 0;
    std::from_chars(sci.data() + e + 2, sci.data() + sci.size(), exp);
    if (sci[e + 1] == '-') exp = -exp;

    // Plain decimals for 1e-6 <= |v| < 1e21, exponent form outside.
    const int k = int(digits.size());
    const int n = exp + 1; // digits before the decimal point
    std::string out = v < 0 ? "-" : "";
    if (k <= n && n <= 21) {
        out += digits;
        out.append(size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, size_t(n));
        out += '.';
        out += digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(size_t(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += n - 1 < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

double roundHalfUp(double v) {
    if (!std::isfinite(v)) return v;
    double r = std::floor(v);
    if (v - r >= 0.5) r += 1;
    return r;
}

std::string toFixed(double v, int digits) {
    char buf[400];
    if (!std::isfinite(v)) {
        std::snprintf(buf, sizeof buf, "%.*f", digits, v);
        return buf;
    }
    // Forty decimals show whether the exact value sits on a tie: a double near a tie but not
    // on it differs from it far earlier than that. printf alone would round ties to even.
    std::snprintf(buf, sizeof buf, "%.40f", std::fabs(v));
    const std::string exact(buf);
    const size_t dot = exact.find('.');
    const std::string tail = exact.substr(dot + 1 + size_t(digits));
    const bool tie = tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string::npos;
    if (!tie) {
        std::snprintf(buf, sizeof buf, "%.*f", digits, v);
        return buf;
    }
    // Round the magnitude up by one unit in the last kept place.
    std::string d = exact.substr(0, dot) + exact.substr(dot + 1, size_t(digits));
    int i = int(d.size()) - 1;
    for (; i >= 0 && d[size_t(i)] == '9'; --i)
        d[size_t(i)] = '0';
    if (i < 0)
        d.insert(d.begin(), '1');
    else
        ++d[size_t(i)];
    const size_t intLen = d.size() - size_t(digits);
    std::string text = d.substr(0, intLen);
    if (digits > 0) text += "." + d.substr(intLen);
    return (v < 0 ? "-" : "") + text;
}

double roundFixed(double v, int digits) {
    if (!std::isfinite(v)) return v;
    return std::strtod(toFixed(v, digits).c_str(), nullptr);
}

} // namespace mogu
