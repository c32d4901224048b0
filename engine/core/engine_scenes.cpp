/*
 * Keeps scene functions by name and switches between them when "frameEnd" is raised. A request
 * only queues the switch. The switch then clears handlers and leftover objects before it sets up
 * events and camera again and runs the scene.
 */
#include "engine/core/engine_core.h"
#include "engine/core/stay.h"

#include <algorithm>
#include <stdexcept>

namespace mogu {

void EngineCore::scene(const std::string& name, SceneFn fn) {
    scenes_[name] = std::move(fn);
}

void EngineCore::go(const std::string& name, Args args) {
    // Checked here, so an unknown name throws at the caller and not later in the queued switch.
    if (!scenes_.count(name)) throw std::runtime_error("Scene not found: " + name);
    events_.onOnce("frameEnd", [this, name, args](const Args&) { switchScene(name, args); });
}

EventController EngineCore::onSceneLeave(std::function<void(const std::string&)> fn) {
    return events_.on("sceneLeave", [fn](const Args& a) { fn(arg<std::string>(a, 0)); });
}

void EngineCore::switchScene(const std::string& name, const Args& args) {
    // Raised first, because clearing `events_` below drops the handlers that listen for it.
    events_.trigger("sceneLeave", {name});
    appEvents_.clear();
    events_.clear();
    objEvents_.clear();
    // A copy, as `remove` erases from the root's own list.
    const auto children = root_->children();
    for (const auto& child : children) {
        const auto* keep = child->c<StayComp>("stay");
        const auto listed = [&name](const std::vector<std::string>& scenes) {
            return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
        };
        // Without a list the object stays in every scene; an empty list keeps it in none.
        const bool stays =
            keep && keep->stay && (!keep->scenesToStay || listed(*keep->scenesToStay));
        if (!stays) root_->remove(child);
    }
    root_->clearEvents();
    initEvents();
    resetSceneCamera();
    // A copy: the scene may define itself again while it runs.
    const SceneFn fn = scenes_.at(name);
    fn(args);
}

void EngineCore::resetSceneCamera() {
    if (canvas_) canvas_->resetCamera();
}

} // namespace mogu
