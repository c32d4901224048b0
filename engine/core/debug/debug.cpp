/*
 * Answers counter queries, describes the hovered object, keeps the message log and binds the debug
 * keys. Counters are read from the engine on each call, not stored here. Both kinds of log message
 * pass through one insertion step that trims by count, while trimming by age happens only when
 * expireLog is called.
 */
#include "engine/core/debug/debug.h"

#include "engine/core/debug/debug_text.h"
#include "engine/core/engine_core.h"

#include <algorithm>
#include <cmath>

namespace mogu {

Debug::PausedFlag& Debug::PausedFlag::operator=(bool paused) {
    // Stored before the hook runs, so a hook that reads the flag sees the new value. Writing the
    // same value again still calls the hook.
    value_ = paused;
    if (debug_.onPauseChange_) debug_.onPauseChange_(paused);
    return *this;
}

Debug::Debug(EngineCore& engine) : engine_(engine) {}

int Debug::fps() const {
    return engine_.fps();
}

uint64_t Debug::numFrames() const {
    return engine_.numFrames();
}

int Debug::drawCalls() const {
    return engine_.canvas() ? engine_.canvas()->lastDrawCalls() : 0;
}

int Debug::numObjects() const {
    return int(engine_.root().get({}, true).size());
}

std::vector<std::string> Debug::infoLines() const {
    const GameObjPtr obj = findHovered(engine_.root(), isAreaHovered);
    return obj ? inspectLines(*obj) : std::vector<std::string>{};
}

void Debug::stepFrame() {
    engine_.root().update();
}

void Debug::log(std::string msg) {
    add({std::move(msg), false, engine_.time()});
}

void Debug::error(std::string msg) {
    add({std::move(msg), true, engine_.time()});
}

void Debug::add(LogEntry entry) {
    log_.push_front(std::move(entry));
    // A negative limit counts as 0, which drops even the entry just added. New entries go in
    // front, so shrinking cuts the oldest.
    const size_t max = size_t(std::max(0, logMax));
    if (log_.size() > max) log_.resize(max);
}

void Debug::expireLog() {
    const double now = engine_.time();
    const double limit = logTime;
    // With a limit of 4, an entry added at 10 goes once the time reaches 14.
    std::erase_if(log_, [&](const LogEntry& e) { return now - e.time >= limit; });
}

void Debug::registerKeys(AppInput& input) {
    input.onKeyPress("f1", [this](const std::string&) { inspect = !inspect; });
    input.onKeyPress("f2", [this](const std::string&) { clearLog(); });
    // Assigning through PausedFlag is what makes the key reach the pause hook.
    input.onKeyPress("f8", [this](const std::string&) { paused = !paused; });
    input.onKeyPress("f7",
                     [this](const std::string&) { timeScale = stepTimeScale(timeScale, -0.2); });
    input.onKeyPress("f9",
                     [this](const std::string&) { timeScale = stepTimeScale(timeScale, 0.2); });
    input.onKeyPress("f10", [this](const std::string&) { stepFrame(); });
}

double stepTimeScale(double timeScale, double step) {
    // From 0.1, a step of -0.2 gives -0.1, which is clamped to 0.
    const double c = std::clamp(timeScale + step, 0.0, 2.0);
    return std::floor(c * 10 + 0.5) / 10;
}

} // namespace mogu
