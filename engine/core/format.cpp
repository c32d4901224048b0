#include "engine/core/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mogu {

std::string fmtNum(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0) return "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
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
