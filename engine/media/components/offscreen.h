#pragma once

#include "engine/core/comp.h"
#include "engine/core/event_controller.h"

#include <functional>
#include <memory>

namespace mogu {

// Braced defaults let a caller name only what it sets: offscreen({.destroy = true}).
struct OffscreenOpt {
    bool hide = false;    // hidden while off the screen
    bool pause = false;   // paused while off the screen
    bool destroy = false; // destroyed when it leaves the screen
    // How far past the screen's edges the object may go before it counts as off it.
    double distance = 200;
};

// Watches whether the object, seen through the camera, is off the screen. Raises "exitView"
// when it leaves and "enterView" when it comes back, in the update in which that is seen.
class OffscreenComp : public Comp {
  public:
    explicit OffscreenComp(OffscreenOpt opt) : opt_(opt) {}
    std::string id() const override { return "offscreen"; }
    std::vector<std::string> require() const override { return {"pos"}; }
    void declare(MemberDecl& d) override;
    unsigned hooks() const override { return HookUpdate | HookDestroy; }
    void update() override;
    void destroy() override { release(); }
    void leftTree() override { release(); }

    bool isOffScreen() const;
    EventController onExitScreen(std::function<void()> fn);
    EventController onEnterScreen(std::function<void()> fn);

  private:
    void check();
    // A paused object has no updates: the root's update looks at it instead until it is back.
    void watch();
    void release();
    OffscreenOpt opt_;
    bool off_ = false;
    bool hid_ = false;    // hidden by this component
    bool paused_ = false; // paused by this component
    EventController watcher_;
};

std::shared_ptr<OffscreenComp> offscreen(OffscreenOpt opt = {});

} // namespace mogu
