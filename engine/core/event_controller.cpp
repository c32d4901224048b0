/*
 * Builds controllers that stand for something other than a single handler. One kind forwards each
 * call to supplied functions, the other to a list of controllers. Both sit behind the shared
 * `Target` interface, so callers use them like any registration.
 */
#include "engine/core/event_controller.h"

namespace mogu {

namespace {
// A missing function is allowed: `paused` then reads false, and the other calls do nothing. `live`
// keeps the base answer, true, even after a cancel.
struct ActionTarget : EventController::Target {
    std::function<bool()> getPaused;
    std::function<void(bool)> putPaused;
    std::function<void()> doCancel;
    bool paused() const override { return getPaused ? getPaused() : false; }
    void setPaused(bool p) override {
        if (putPaused) putPaused(p);
    }
    void cancel() override {
        if (doCancel) doCancel();
    }
};

struct JoinTarget : EventController::Target {
    std::vector<EventController> list;
    bool paused() const override { return !list.empty() && list.front().paused(); }
    void setPaused(bool p) override {
        for (auto& c : list)
            c.setPaused(p);
    }
    void cancel() override {
        for (auto& c : list)
            c.cancel();
    }
};
} // namespace

EventController EventController::fromActions(std::function<bool()> getPaused,
                                             std::function<void(bool)> setPaused,
                                             std::function<void()> cancel) {
    auto t = std::make_shared<ActionTarget>();
    t->getPaused = std::move(getPaused);
    t->putPaused = std::move(setPaused);
    t->doCancel = std::move(cancel);
    return EventController(t);
}

EventController EventController::join(std::vector<EventController> list) {
    auto t = std::make_shared<JoinTarget>();
    t->list = std::move(list);
    // `paused` reads only the first member, so all must start alike: with a running first and a
    // paused second it would report false for both.
    t->setPaused(false);
    return EventController(t);
}

} // namespace mogu
