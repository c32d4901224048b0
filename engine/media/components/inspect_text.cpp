#include "engine/media/components/inspect_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mogu {

double roundHalfUp(double v) {
    if (!std::isfinite(v)) return v;
    double r = std::floor(v);
    if (v - r >= 0.5) r += 1;
    return r;
}

double roundFixed(double v, int digits) {
    if (!std::isfinite(v)) return v;
    const double a = std::fabs(v);
    // Forty decimals show whether the exact value sits on a tie: a double near a tie but not
    // on it differs from it far earlier than that.
    char exact[400];
    std::snprintf(exact, sizeof exact, "%.40f", a);
    std::string s(exact);
    const size_t dot = s.find('.');
    const std::string tail = s.substr(dot + 1 + digits);
    const bool tie = tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string::npos;
    std::string text;
    if (tie) {
        // Round the magnitude up by one unit in the last kept place.
        std::string d = s.substr(0, dot) + s.substr(dot + 1, digits);
        int i = static_cast<int>(d.size()) - 1;
        for (; i >= 0 && d[i] == '9'; --i)
            d[i] = '0';
        if (i < 0)
            d.insert(d.begin(), '1');
        else
            ++d[i];
        text = d.substr(0, d.size() - digits) + "." + d.substr(d.size() - digits);
    } else {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.*f", digits, a);
        text = buf;
    }
    const double r = std::strtod(text.c_str(), nullptr);
    return v < 0 ? -r : r;
}

} // namespace mogu
