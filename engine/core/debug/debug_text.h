#pragma once

#include "engine/core/debug/debug.h"
#include "engine/core/format.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mogu {

class GameObj;
using GameObjPtr = std::shared_ptr<GameObj>;

// The info box's lines for an object: `<id>: <text>` for a component with an inspect text,
// the bare id for one without, in attach order.
std::vector<std::string> inspectLines(const GameObj& obj);

// The first object of the tree under `root`, in depth-first pre-order, that has an "area"
// component and passes `isHovering`; nullptr when none does.
GameObjPtr findHovered(const GameObj& root, const std::function<bool(GameObj&)>& isHovering);

// Whether the object has an area with the mouse over it.
bool isAreaHovered(GameObj& obj);

// A log line with its style marks: "[time]<t>[/time] [info]<msg>[/info]", or [error] with
// "Error: " before the message for an entry made by `error`.
std::string logLine(const LogEntry& entry);

} // namespace mogu
