#include "engine/core/engine_core.h"

#include <chrono>
#include <cmath>

namespace mogu {

TimerComp& EngineCore::rootTimer() {
    return *root_->c<TimerComp>("timer");
}

TimerController EngineCore::wait(double time, std::function<void()> fn) {
    return rootTimer().wait(time, std::move(fn));
}

LoopController EngineCore::loop(double period, std::function<void()> fn) {
    return rootTimer().loop(period, std::move(fn));
}

int EngineCore::randi() {
    return int(std::floor(rand()));
}

int EngineCore::randi(double n) {
    return int(std::floor(rand(n)));
}

int EngineCore::randi(double a, double b) {
    return int(std::floor(rand(a, b)));
}

} // namespace mogu
