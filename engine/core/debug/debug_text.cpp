#include "engine/core/debug/debug_text.h"

#include "engine/core/area.h"
#include "engine/core/game_obj.h"

#include <cmath>
#include <cstdio>

namespace mogu {

std::string toFixed(double v, int digits) {
    // Scaling a double by a small power of ten is exact in long double, so an exact tie is
    // seen as one and goes away from zero, where printf would round it to even.
    const long double scaled = std::fabs(static_cast<long double>(v)) * std::pow(10.0L, digits);
    const long double whole = std::floor(scaled);
    char buf[64];
    if (std::isfinite(v) && digits <= 4 && scaled - whole == 0.5L) {
        const long double up = (whole + 1) / std::pow(10.0L, digits);
        std::snprintf(buf, sizeof buf, "%s%.*Lf", v < 0 ? "-" : "", digits, up);
    } else {
        std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    }
    return buf;
}

std::vector<std::string> inspectLines(const GameObj& obj) {
    std::vector<std::string> lines;
    for (const auto& [id, text] : obj.inspect())
        lines.push_back(text ? id + ": " + *text : id);
    return lines;
}

GameObjPtr findHovered(const GameObj& root, const std::function<bool(GameObj&)>& isHovering) {
    for (const auto& obj : root.get({}, true))
        if (obj->c("area") && isHovering(*obj)) return obj;
    return nullptr;
}

bool isAreaHovered(GameObj& obj) {
    const auto* area = obj.c<AreaComp>("area");
    return area && area->isHovering();
}

std::string logLine(const LogEntry& entry) {
    const std::string style = entry.error ? "error" : "info";
    const std::string msg = entry.error ? "Error: " + entry.msg : entry.msg;
    return "[time]" + toFixed(entry.time, 2) + "[/time] [" + style + "]" + msg + "[/" + style + "]";
}

} // namespace mogu
