#include "engine/core/engine.h"
#include "engine/core/stay.h"
#include "engine/media/gfx/gfx.h"

#include <algorithm>
#include <stdexcept>

namespace mogu {

void Engine::scene(const std::string& name, SceneFn fn) {
    scenes_[name] = std::move(fn);
}

void Engine::go(const std::string& name, Args args) {
    if (!scenes_.count(name)) throw std::runtime_error("Scene not found: " + name);
    events_.onOnce("frameEnd", [this, name, args](const Args&) { switchScene(name, args); });
}

EventController Engine::onSceneLeave(std::function<void(const std::string&)> fn) {
    return events_.on("sceneLeave", [fn](const Args& a) { fn(arg<std::string>(a, 0)); });
}

void Engine::switchScene(const std::string& name, const Args& args) {
    events_.trigger("sceneLeave", {name});
    appEvents_.clear();
    events_.clear();
    objEvents_.clear();
    const auto children = root_->children();
    for (const auto& child : children) {
        const auto* keep = child->c<StayComp>("stay");
        const bool stays = keep && keep->stay &&
                           (!keep->scenesToStay || std::ranges::find(*keep->scenesToStay, name) !=
                                                       keep->scenesToStay->end());
        if (!stays) root_->remove(child);
    }
    root_->clearEvents();
    initEvents();
    resetSceneCamera();
    scenes_.at(name)(args);
}

void Engine::resetSceneCamera() {
    if (gfx_) gfx_->resetCamera();
}

} // namespace mogu
