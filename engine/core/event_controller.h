#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace mogu {

// The handle of one registration: pause it (it keeps its place) or cancel it.
class EventController {
  public:
    // What a controller acts on; most are one handler, some stand for an object or a group.
    struct Target {
        virtual ~Target() = default;
        virtual bool paused() const = 0;
        virtual void setPaused(bool p) = 0;
        virtual void cancel() = 0;
        // False once the registration is gone for good: cancelled, or its table cleared.
        virtual bool live() const { return true; }
    };

    EventController() = default;
    explicit EventController(std::shared_ptr<Target> t) : target_(std::move(t)) {}
    // A controller over plain actions.
    static EventController fromActions(std::function<bool()> getPaused,
                                       std::function<void(bool)> setPaused,
                                       std::function<void()> cancel);
    // One controller over many: cancel cancels each in order; paused reads the first and
    // writes all. Creating it unpauses every member.
    static EventController join(std::vector<EventController> list);

    bool paused() const { return target_ && target_->paused(); }
    void setPaused(bool p) const {
        if (target_) target_->setPaused(p);
    }
    void cancel() const {
        if (target_) target_->cancel();
    }
    bool valid() const { return target_ != nullptr; }
    bool live() const { return target_ && target_->live(); }

  private:
    std::shared_ptr<Target> target_;
};

} // namespace mogu
