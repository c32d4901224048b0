#include "engine/core/timer.h"

#include "engine/core/engine_core.h"
#include "engine/core/game_obj.h"

#include <algorithm>

namespace mogu {

namespace {
// A timer started during its object's update walk is called in that same walk and counts
// that frame's time. It does not end in that walk, though: a timer whose end starts the
// next one (a loop, a chain of waits or tweens) would otherwise run without end whenever
// its time is not more than a frame's.
bool endsLater(const GameObj& o, uint64_t bornInWalk) {
    return bornInWalk != 0 && o.updateWalk() == bornInWalk;
}

void runEnd(const TimerController::State& s) {
    // Copy: a callback may add more callbacks to this same timer.
    const auto callbacks = s.onEnd;
    for (const auto& fn : callbacks)
        fn();
}

// On the object rather than the component: a loop goes on after its component is detached
// or replaced, as the object's handlers stay.
TimerController startWait(GameObj* o, double time, std::function<void()> fn) {
    auto state = std::make_shared<TimerController::State>();
    if (fn) state->onEnd.push_back(std::move(fn));
    double elapsed = 0;
    const uint64_t born = o->updateWalk();
    // The handler owns the state; the state's controller reaches the handler only weakly,
    // so clearing the object's handlers frees both.
    state->handler = o->onUpdate([o, time, elapsed, born, state]() mutable {
        elapsed += o->engine().dt();
        if (elapsed < time || endsLater(*o, born)) return;
        state->over = true;
        runEnd(*state);
        state->handler.cancel();
    });
    return TimerController(state);
}
} // namespace

TimerController TimerComp::wait(double time, std::function<void()> fn) {
    return startWait(&object(), time, std::move(fn));
}

LoopController TimerComp::loop(double period, std::function<void()> fn) {
    auto pending = std::make_shared<TimerController>();
    auto step = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weakStep = step;
    std::weak_ptr<TimerController> weakPending = pending;
    GameObj* o = &object(); // the pending wait's object: alive whenever the step runs
    *step = [o, period, fn, weakPending, weakStep] {
        auto self = weakStep.lock();
        if (!self) return;
        TimerController next = startWait(o, period, [self] { (*self)(); });
        if (auto p = weakPending.lock()) *p = next;
        fn();
    };
    // Whichever wait is pending owns the step. The step knows itself and the controller only
    // weakly: the controller holds the pending wait, so a strong link would make a cycle that
    // outlives a cancel or a scene switch, with fn and all it captured.
    *pending = wait(0, [step] { (*step)(); });
    return LoopController(pending);
}

TimerController TimerComp::tweenImpl(double duration, std::function<void(double)> step,
                                     std::function<void()> setEnd) {
    auto state = std::make_shared<TimerController::State>();
    GameObj* o = &object();
    double elapsed = 0;
    const uint64_t born = o->updateWalk();
    state->handler = o->onUpdate([o, duration, elapsed, born, step, setEnd, state]() mutable {
        elapsed += o->engine().dt();
        const double progress = duration > 0 ? std::min(elapsed / duration, 1.0) : 1.0;
        step(progress);
        // The setter may have finished or cancelled the tween.
        if (state->over || progress < 1 || endsLater(*o, born)) return;
        state->over = true;
        state->handler.cancel();
        setEnd();
        runEnd(*state);
    });
    std::weak_ptr<TimerController::State> weak = state;
    state->finish = [weak, setEnd] {
        auto s = weak.lock();
        if (!s || s->over) return;
        s->over = true;
        s->handler.cancel();
        setEnd();
        runEnd(*s);
    };
    return TimerController(state);
}

std::shared_ptr<TimerComp> timer() {
    return std::make_shared<TimerComp>();
}

} // namespace mogu
