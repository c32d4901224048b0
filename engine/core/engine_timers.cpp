#include "engine/core/engine.h"

#include <chrono>
#include <cmath>

namespace mogu {

TimerComp& Engine::rootTimer() {
    return *root_->c<TimerComp>("timer");
}

TimerController Engine::wait(double time, std::function<void()> fn) {
    return rootTimer().wait(time, std::move(fn));
}

LoopController Engine::loop(double period, std::function<void()> fn) {
    return rootTimer().loop(period, std::move(fn));
}

int Engine::randi() {
    return int(std::floor(rand()));
}

int Engine::randi(double n) {
    return int(std::floor(rand(n)));
}

int Engine::randi(double a, double b) {
    return int(std::floor(rand(a, b)));
}

} // namespace mogu
