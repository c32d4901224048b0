/*
 * Passes timers on to the root object's "timer" component and makes whole random numbers by
 * flooring what the matching `rand` overload returns. Vectors and colors are floored one component
 * at a time.
 */
#include "engine/core/engine_core.h"

#include <chrono>
#include <cmath>

namespace mogu {

// The root must carry a "timer" component, as the lookup's result is dereferenced directly.
TimerComp& EngineCore::rootTimer() {
    return *root_->c<TimerComp>("timer");
}

TimerController EngineCore::wait(double time, std::function<void()> fn) {
    return rootTimer().wait(time, std::move(fn));
}

LoopController EngineCore::loop(double period, std::function<void()> fn) {
    return rootTimer().loop(period, std::move(fn));
}

double EngineCore::randi() {
    return std::floor(rand());
}

double EngineCore::randi(double n) {
    return std::floor(rand(n));
}

// Flooring goes down, not towards zero: 2.9 gives 2, but -0.5 gives -1.
double EngineCore::randi(double a, double b) {
    return std::floor(rand(a, b));
}

namespace {
Vec2 floorOf(Vec2 v) {
    return {std::floor(v.x), std::floor(v.y)};
}
Color floorOf(const Color& c) {
    return {std::floor(c.r), std::floor(c.g), std::floor(c.b)};
}
} // namespace

Vec2 EngineCore::randi(Vec2 n) {
    return floorOf(rand(n));
}

Vec2 EngineCore::randi(Vec2 a, Vec2 b) {
    return floorOf(rand(a, b));
}

Color EngineCore::randi(const Color& n) {
    return floorOf(rand(n));
}

Color EngineCore::randi(const Color& a, const Color& b) {
    return floorOf(rand(a, b));
}

} // namespace mogu
