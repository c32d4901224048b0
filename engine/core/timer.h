#pragma once

#include "engine/core/comp.h"
#include "engine/core/easings.h"
#include "engine/core/event_controller.h"
#include "engine/core/math_util.h"

#include <functional>
#include <memory>
#include <vector>

namespace mogu {

// Returned by `wait` and `tween`.
class TimerController {
  public:
    struct State {
        EventController handler;
        std::vector<std::function<void()>> onEnd;
        std::function<void()> finish; // tweens only
    };

    TimerController() = default;
    explicit TimerController(std::shared_ptr<State> s) : s_(std::move(s)) {}

    bool paused() const { return s_ && s_->handler.paused(); }
    void setPaused(bool p) const {
        if (s_) s_->handler.setPaused(p);
    }
    // Removes the timer; its end callbacks never run.
    void cancel() const {
        if (s_) s_->handler.cancel();
    }
    void onEnd(std::function<void()> fn) const {
        if (s_) s_->onEnd.push_back(std::move(fn));
    }
    const TimerController& then(std::function<void()> fn) const {
        onEnd(std::move(fn));
        return *this;
    }
    // Tweens: cancel, set the end value, run the end callbacks.
    void finish() const {
        if (s_ && s_->finish) s_->finish();
    }

  private:
    std::shared_ptr<State> s_;
};

// Returned by `loop`; acts on the wait pending at the moment of the call.
class LoopController {
  public:
    LoopController() = default;
    explicit LoopController(std::shared_ptr<TimerController> pending)
        : pending_(std::move(pending)) {}
    bool paused() const { return pending_ && pending_->paused(); }
    void setPaused(bool p) const {
        if (pending_) pending_->setPaused(p);
    }
    void cancel() const {
        if (pending_) pending_->cancel();
    }

  private:
    std::shared_ptr<TimerController> pending_;
};

// Delayed calls, repeated calls and value animations that advance in the update pass, on
// the scaled frame time.
class TimerComp : public Comp {
  public:
    std::string id() const override { return "timer"; }

    TimerController wait(double time, std::function<void()> fn = {});
    LoopController loop(double period, std::function<void()> fn);
    template <class T>
    TimerController tween(T from, T to, double duration, std::function<void(const T&)> setter,
                          Easing easing = easings::linear);

  private:
    TimerController tweenImpl(double duration, std::function<void(double)> step,
                              std::function<void()> setEnd);
};

std::shared_ptr<TimerComp> timer();

template <class T>
TimerController TimerComp::tween(T from, T to, double duration,
                                 std::function<void(const T&)> setter, Easing easing) {
    return tweenImpl(
        duration, [=](double progress) { setter(lerp(from, to, easing(progress))); },
        [=] { setter(to); });
}

} // namespace mogu
