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
        // Ended or cancelled. The handler may still be held until its walk ends, and with
        // it this state: a later finish() in that walk must not end the timer again.
        bool over = false;
    };

    TimerController() = default;
    explicit TimerController(const std::shared_ptr<State>& s) : s_(s) {}

    bool paused() const {
        const auto s = s_.lock();
        return s && s->handler.paused();
    }
    void setPaused(bool p) const {
        if (const auto s = s_.lock()) s->handler.setPaused(p);
    }
    // Removes the timer; its end callbacks never run.
    void cancel() const {
        if (const auto s = s_.lock()) {
            s->over = true;
            s->handler.cancel();
        }
    }
    void onEnd(std::function<void()> fn) const {
        if (const auto s = s_.lock()) s->onEnd.push_back(std::move(fn));
    }
    const TimerController& then(std::function<void()> fn) const {
        onEnd(std::move(fn));
        return *this;
    }
    // Tweens: cancel, set the end value, run the end callbacks. Once the timer is over (ended,
    // cancelled or cleared with its object's handlers) this and the members above do nothing.
    void finish() const {
        if (const auto s = s_.lock(); s && s->finish) s->finish();
    }

  private:
    // Weakly: the timer's handler owns the state. A callback that holds its own controller
    // (to cancel its loop from inside) would otherwise keep itself alive for good.
    std::weak_ptr<State> s_;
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
