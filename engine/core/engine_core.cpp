/*
 * Sets up the core's members and registers the start-up handlers, unpacking each event's first
 * argument into the type the callback expects.
 */
#include "engine/core/engine_core.h"

namespace mogu {

// Members are built in their declaration order, so `timing_` and `appEvents_` must stay declared
// before `input_`, and `input_` before `loop_`.
EngineCore::EngineCore(Platform& platform, std::optional<double> maxFPS)
    : platform_(platform), input_(platform_, appEvents_, timing_),
      loop_(platform_, input_, timing_, maxFPS) {}

void EngineCore::onLoad(std::function<void()> action) {
    if (loaded_) {
        action();
        return;
    }
    events_.on("load", [action = std::move(action)](const Args&) { action(); });
}

void EngineCore::onLoading(std::function<void(double)> action) {
    events_.on("loading",
               [action = std::move(action)](const Args& a) { action(arg<double>(a, 0)); });
}

void EngineCore::onError(std::function<void(const std::string&)> action) {
    events_.on("error",
               [action = std::move(action)](const Args& a) { action(arg<std::string>(a, 0)); });
}

} // namespace mogu
