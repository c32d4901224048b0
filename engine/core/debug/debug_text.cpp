/*
 * Turns objects and log entries into display text and finds the hovered object by testing a flat
 * list of the tree in order.
 */
#include "engine/core/debug/debug_text.h"

#include "engine/core/area.h"
#include "engine/core/game_obj.h"

#include <cmath>
#include <cstdio>

namespace mogu {

std::vector<std::string> inspectLines(const GameObj& obj) {
    std::vector<std::string> lines;
    for (const auto& [id, text] : obj.inspect())
        lines.push_back(text ? id + ": " + *text : id);
    return lines;
}

GameObjPtr findHovered(const GameObj& root, const std::function<bool(GameObj&)>& isHovering) {
    // The area check comes first, so the predicate is not called for objects without one.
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
    // An error "x" at time 1.5 becomes "[time]1.50[/time] [error]Error: x[/error]".
    return "[time]" + toFixed(entry.time, 2) + "[/time] [" + style + "]" + msg + "[/" + style + "]";
}

} // namespace mogu
