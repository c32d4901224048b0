#pragma once

// The core of the API record: objects, events, timers, random numbers, scenes, input and
// the frame loop's state. The media layer builds its record on this one and the API record
// `Engine` on that; core itself never sees the renderer, assets or sound. Each section is
// implemented in its own source file.

#include "engine/core/app_input.h"
#include "engine/core/canvas.h"
#include "engine/core/collision.h"
#include "engine/core/collision_pass.h"
#include "engine/core/color.h"
#include "engine/core/debug/debug.h"
#include "engine/core/event.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_obj.h"
#include "engine/core/platform.h"
#include "engine/core/rng.h"
#include "engine/core/timer.h"
#include "engine/core/vec2.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace mogu {

class EngineCore {
  public:
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    Platform& platform() { return platform_; }

    // Hubs.
    EventHandler& events() { return events_; }       // engine event hub
    EventHandler& objEvents() { return objEvents_; } // object event hub
    EventHandler& appEvents() { return appEvents_; } // app event hub

    // ---- Objects (engine_objects.cpp) ----
    GameObj& root() { return *root_; }
    int nextObjectId() { return objectIdCounter_++; }
    // What the draw pass draws through; none before the graphics are set up (the passes
    // then only raise their events).
    Canvas* canvas() const { return canvas_; }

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

    // The pull on every physics body, in pixels per second squared, downwards for positive
    // values; 0 at start-up, and kept across scenes.
    void setGravity(double g) { gravity_ = g; }
    double getGravity() const { return gravity_; }

    // ---- Areas by tag (engine_areas.cpp) ----
    // action(obj) for every object in the tree that `is` tag now, and for each one added later.
    EventController forAllCurrentAndFuture(const TagQuery& tag, ObjFn action);
    // Any mouse button, wherever the mouse is.
    EventController onClick(std::function<void()> fn);
    // The per-object area forms on every present and future object with the tag, as one
    // controller; such an object without an area throws.
    EventController onClick(const TagQuery& tag, ObjFn fn);
    EventController onHover(const TagQuery& tag, ObjFn fn);
    EventController onHoverUpdate(const TagQuery& tag, ObjFn fn);
    EventController onHoverEnd(const TagQuery& tag, ObjFn fn);
    // fn(obj, other, collision) when an object that `is` tag reports a pair with one that
    // `is` otherTag ("collideEnd": fn(obj, other)).
    using PairFn = std::function<void(const GameObjPtr&, const GameObjPtr&, Collision&)>;
    EventController onCollide(const TagQuery& tag, const TagQuery& otherTag, PairFn fn);
    EventController onCollideUpdate(const TagQuery& tag, const TagQuery& otherTag, PairFn fn);
    EventController onCollideEnd(const TagQuery& tag, const TagQuery& otherTag,
                                 std::function<void(const GameObjPtr&, const GameObjPtr&)> fn);
    // ---- end Areas by tag ----

    // --- Start-up and frame loop ---
    double dt() const { return timing_.dt * timing_.timeScale * debug_.timeScale; }
    double time() const { return timing_.time; }
    int fps() const { return timing_.fpsCounter.fps; }
    uint64_t numFrames() const { return timing_.numFrames; }
    const FrameTiming& timing() const { return timing_; }
    // Runs at once when loading is over, else at "load".
    void onLoad(std::function<void()> action);
    void onLoading(std::function<void(double progress)> action);
    void onError(std::function<void(const std::string& message)> action);
    void onResize(std::function<void()> action) { input_.onResize(std::move(action)); }
    void onCleanup(std::function<void()> action) { cleanups_.push_back(std::move(action)); }
    // The engine's own wiring of the app event hub; again after every scene switch.
    virtual void initEvents() = 0;
    bool isLoaded() const { return loaded_; }
    bool isFirstFrame() const { return firstFrame_; }
    bool hasError() const { return errored_; }
    const ScreenViewport& viewport() const { return viewport_; }
    // The logical surface size (`width()`, `height()` of the graphics state).
    double surfaceWidth() const { return width_; }
    double surfaceHeight() const { return height_; }
    double pixelDensity() const { return pixelDensity_; }
    Debug& debug() { return debug_; }

    // --- Input ---
    AppInput& input() { return input_; }
    using NameFn = AppInput::NameFn;
    // clang-format off
    EventController onKeyPress(NameFn fn) { return input_.onKeyPress(std::move(fn)); }
    EventController onKeyPress(const std::string& k, NameFn fn) { return input_.onKeyPress(k, std::move(fn)); }
    EventController onKeyPressRepeat(NameFn fn) { return input_.onKeyPressRepeat(std::move(fn)); }
    EventController onKeyPressRepeat(const std::string& k, NameFn fn) { return input_.onKeyPressRepeat(k, std::move(fn)); }
    EventController onKeyDown(NameFn fn) { return input_.onKeyDown(std::move(fn)); }
    EventController onKeyDown(const std::string& k, NameFn fn) { return input_.onKeyDown(k, std::move(fn)); }
    EventController onKeyRelease(NameFn fn) { return input_.onKeyRelease(std::move(fn)); }
    EventController onKeyRelease(const std::string& k, NameFn fn) { return input_.onKeyRelease(k, std::move(fn)); }
    EventController onMousePress(NameFn fn) { return input_.onMousePress(std::move(fn)); }
    EventController onMousePress(const std::string& b, NameFn fn) { return input_.onMousePress(b, std::move(fn)); }
    EventController onMouseDown(NameFn fn) { return input_.onMouseDown(std::move(fn)); }
    EventController onMouseDown(const std::string& b, NameFn fn) { return input_.onMouseDown(b, std::move(fn)); }
    EventController onMouseRelease(NameFn fn) { return input_.onMouseRelease(std::move(fn)); }
    EventController onMouseRelease(const std::string& b, NameFn fn) { return input_.onMouseRelease(b, std::move(fn)); }
    EventController onMouseMove(AppInput::MoveFn fn) { return input_.onMouseMove(std::move(fn)); }
    EventController onCharInput(NameFn fn) { return input_.onCharInput(std::move(fn)); }
    EventController onScroll(AppInput::ScrollFn fn) { return input_.onScroll(std::move(fn)); }
    EventController onHide(AppInput::Action fn) { return input_.onHide(std::move(fn)); }
    EventController onShow(AppInput::Action fn) { return input_.onShow(std::move(fn)); }
    bool isKeyPressed() const { return input_.isKeyPressed(); }
    bool isKeyPressed(const std::string& k) const { return input_.isKeyPressed(k); }
    bool isKeyPressedRepeat() const { return input_.isKeyPressedRepeat(); }
    bool isKeyPressedRepeat(const std::string& k) const { return input_.isKeyPressedRepeat(k); }
    bool isKeyDown() const { return input_.isKeyDown(); }
    bool isKeyDown(const std::string& k) const { return input_.isKeyDown(k); }
    bool isKeyReleased() const { return input_.isKeyReleased(); }
    bool isKeyReleased(const std::string& k) const { return input_.isKeyReleased(k); }
    bool isMousePressed(const std::string& b = "left") const { return input_.isMousePressed(b); }
    bool isMouseDown(const std::string& b = "left") const { return input_.isMouseDown(b); }
    bool isMouseReleased(const std::string& b = "left") const { return input_.isMouseReleased(b); }
    bool isMouseMoved() const { return input_.isMouseMoved(); }
    Vec2 mousePos() const { return input_.mousePos(); }
    Vec2 mouseDeltaPos() const { return input_.mouseDeltaPos(); }
    std::vector<std::string> charInputted() const { return input_.charInputted(); }
    void setCursor(const std::string& keyword) { input_.setCursor(keyword); }
    const std::string& getCursor() const { return input_.getCursor(); }
    bool isFocused() const { return input_.isFocused(); }
    // clang-format on

    // ---- Timers and random numbers (engine_timers.cpp) ----
    // The root object's timers: they run after every object in the update pass.
    TimerController wait(double time, std::function<void()> fn = {});
    LoopController loop(double period, std::function<void()> fn);
    template <class T>
    TimerController tween(T from, T to, double duration, std::function<void(const T&)> setter,
                          Easing easing = easings::linear) {
        return rootTimer().tween<T>(from, to, duration, std::move(setter), easing);
    }
    RNG& rng() { return rng_; }
    double rand() { return rng_.gen(); }
    double rand(double n) { return rng_.gen(0, n); }
    double rand(double a, double b) { return rng_.gen(a, b); }
    Vec2 rand(Vec2 n) { return rng_.gen(Vec2(0, 0), n); }
    Vec2 rand(Vec2 a, Vec2 b) { return rng_.gen(a, b); }
    Color rand(const Color& n) { return rng_.gen(Color(0, 0, 0), n); }
    Color rand(const Color& a, const Color& b) { return rng_.gen(a, b); }
    // `rand` rounded down: randi(n) gives 0 .. n - 1, randi(a, b) gives a .. b - 1. A number,
    // not an int: the range may be wider than an int holds.
    double randi();
    double randi(double n);
    double randi(double a, double b);
    // The same per component, or per channel.
    Vec2 randi(Vec2 n);
    Vec2 randi(Vec2 a, Vec2 b);
    Color randi(const Color& n);
    Color randi(const Color& a, const Color& b);
    double randSeed() const { return rng_.seed; }
    double randSeed(double seed) { return rng_.seed = seed; }
    bool chance(double p) { return rand() <= p; }
    template <class T> const T& choose(const std::vector<T>& list) {
        return list.at(size_t(randi(double(list.size()))));
    }

    // Before the graphics exist the camera reads as centred.
    Vec2 center() const { return {width_ / 2, height_ / 2}; }

    // ---- Scenes (engine_scenes.cpp) ----
    using SceneFn = std::function<void(const Args&)>;
    void scene(const std::string& name, SceneFn fn);
    void scene(const std::string& name, std::function<void()> fn) {
        scene(name, SceneFn([fn](const Args&) { fn(); }));
    }
    // Checks the name now; the switch happens at the end of this frame.
    void go(const std::string& name, Args args = {});
    EventController onSceneLeave(std::function<void(const std::string& next)> fn);

  protected:
    // Only the layers above make one; the full record is always an `Engine`.
    EngineCore(Platform& platform, std::optional<double> maxFPS);
    virtual ~EngineCore() = default;

    // Makes the root object (the first object, id 0). Start-up calls it before anything else.
    void initObjects();
    // The draw pass's canvas, or none.
    void setCanvas(Canvas* canvas) { canvas_ = canvas; }

    Platform& platform_;
    EventHandler events_, objEvents_, appEvents_;
    // Objects.
    int objectIdCounter_ = 0;
    GameObjPtr root_;
    Canvas* canvas_ = nullptr;

    // Timers and random numbers.
    TimerComp& rootTimer();
    RNG rng_{0};

    // Scenes.
    void switchScene(const std::string& name, const Args& args);
    void resetSceneCamera();
    std::unordered_map<std::string, SceneFn> scenes_;

    CollisionPass collisions_;
    double gravity_ = 0;

    // --- Start-up and frame loop ---
    bool fixedSize_ = false;
    double pixelDensity_ = 1;
    // Logical surface size, and the pixel buffer in device pixels.
    double width_ = 0, height_ = 0;
    double bufferWidth_ = 0, bufferHeight_ = 0;
    ScreenViewport viewport_;
    Debug debug_{*this};
    bool firstFrame_ = true;
    bool loaded_ = false;
    bool errored_ = false;
    std::string errorMessage_;
    std::vector<std::function<void()>> cleanups_;
    FrameTiming timing_;
    AppInput input_;
    FrameLoop loop_;
};

} // namespace mogu
