#pragma once

// The API record: the one object the engine's start-up returns. The game reaches the engine
// only through it. Each subsystem implements its section in its own source file.

#include "engine/core/color.h"
#include "engine/core/event.h"
#include "engine/core/game_obj.h"
#include "engine/core/platform.h"
#include "engine/core/vec2.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mogu {

class Gfx;

struct EngineOptions {
    std::optional<double> width, height;
    double scale = 1;
    std::optional<double> pixelDensity;
    // [r, g, b] 0..255 and alpha 0..1; none draws the checkerboard.
    std::optional<Color> background;
    double backgroundAlpha = 1;
    std::optional<double> maxFPS;
    bool loadingScreen = true;
    bool debug = true;
    bool backgroundAudio = false;
    bool burp = false;
    std::string font = "monospace";
    double hashGridSize = 64;
    int logMax = 8;
    double logTime = 4;
    bool focus = true;
};

class Engine {
  public:
    static constexpr const char* VERSION = "3000.1.17";

    Engine(Platform& platform, EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Platform& platform() { return platform_; }
    const EngineOptions& options() const { return options_; }

    // Hubs.
    EventHandler& events() { return events_; }       // engine event hub
    EventHandler& objEvents() { return objEvents_; } // object event hub
    EventHandler& appEvents() { return appEvents_; } // app event hub

    // ---- Objects (engine_objects.cpp) ----
    GameObj& root() { return *root_; }
    int nextObjectId() { return objectIdCounter_++; }
    // The renderer the draw pass draws through; none before the graphics are set up (the
    // passes then only raise their events).
    Gfx* gfx() const { return gfx_; }
    // Start-up hands over the renderer it made (tests may hand over their own).
    void setGfx(Gfx* gfx) { gfx_ = gfx; }

    // A new object, not in the tree, with each component attached in list order.
    GameObjPtr make(const CompList& comps = {});
    // The root object's add, readd, get and removeAll.
    GameObjPtr add(const CompList& comps = {});
    template <class T>
    requires std::is_same_v<T, GameObj> GameObjPtr add(std::shared_ptr<T> obj) {
        return root_->add(std::move(obj));
    }
    GameObjPtr readd(GameObjPtr obj);
    void destroy(const GameObjPtr& obj);
    void destroyAll(const std::string& tag);
    std::vector<GameObjPtr> get(const TagQuery& tag = {}, bool recursive = false);
    // A new child of the root running fn in its update (draw); the controller's paused is
    // the helper object's paused (hidden), cancel destroys it.
    EventController onUpdate(std::function<void()> fn);
    EventController onDraw(std::function<void()> fn);
    // Tagged forms: fn(obj) whenever an object that `is` tag raises the event.
    using ObjFn = std::function<void(const GameObjPtr&)>;
    EventController onUpdate(const TagQuery& tag, ObjFn fn);
    EventController onDraw(const TagQuery& tag, ObjFn fn);
    EventController onAdd(ObjFn fn);
    EventController onAdd(const TagQuery& tag, ObjFn fn);
    EventController onDestroy(ObjFn fn);
    EventController onDestroy(const TagQuery& tag, ObjFn fn);
    // On the object event hub: fn(obj, the event's own arguments) for objects that `is` tag.
    EventController on(const std::string& event, const TagQuery& tag,
                       std::function<void(const GameObjPtr&, const Args&)> fn);
    // ---- end Objects ----

  private:
    // Makes the root object (the first object, id 0). Start-up calls it before anything else.
    void initObjects();

    Platform& platform_;
    EngineOptions options_;
    EventHandler events_, objEvents_, appEvents_;
    // Objects.
    int objectIdCounter_ = 0;
    GameObjPtr root_;
    Gfx* gfx_ = nullptr;
};

} // namespace mogu
