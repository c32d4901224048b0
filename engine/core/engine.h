#pragma once

// The API record: the one object the engine's start-up returns. The game reaches the engine
// only through it. Each subsystem implements its section in its own source file.

#include "engine/core/app_input.h"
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
#include "engine/media/assets/asset_store.h"
#include "engine/media/audio/playback.h"
#include "engine/media/draw/draw_opts.h"
#include "engine/media/gfx/shader.h"
#include "engine/media/text/text_comp.h"
#include "engine/media/text/text_options.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace mogu {

class AudioState;
class Gfx;

struct EngineOptions {
    std::optional<double> width, height;
    double scale = 1;
    // Fill the window, stretched or with bars; both need width and height.
    bool stretch = false;
    bool letterbox = false;
    std::optional<double> pixelDensity;
    // [r, g, b] 0..255 and alpha 0..1; none draws the checkerboard.
    std::optional<Color> background;
    double backgroundAlpha = 1;
    // Filter of textures made without one: "linear" or "nearest" (also when absent).
    std::optional<std::string> texFilter;
    // A registered shader the frame goes through on its way to the window, and its uniforms
    // or an action giving them each frame.
    std::optional<std::string> postShader;
    std::variant<Uniform, std::function<Uniform()>> postShaderUniform;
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

    // Start-up: the app layer, subsystems and root object; starts the frame loop (no frame
    // runs before this returns).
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
    using PairFn = std::function<void(const GameObjPtr&, const GameObjPtr&, const Collision&)>;
    EventController onCollide(const TagQuery& tag, const TagQuery& otherTag, PairFn fn);
    EventController onCollideUpdate(const TagQuery& tag, const TagQuery& otherTag, PairFn fn);
    EventController onCollideEnd(const TagQuery& tag, const TagQuery& otherTag,
                                 std::function<void(const GameObjPtr&, const GameObjPtr&)> fn);
    // ---- end Areas by tag ----

    // ---- Assets (engine_assets.cpp) ----
    AssetStore& assets() { return *assets_; }
    std::string loadRoot(std::optional<std::string> path = std::nullopt);
    AssetPtr<SpriteData> loadSprite(std::optional<std::string> id, const std::string& url,
                                    LoadSpriteOpt opt = {});
    AssetPtr<SpriteData> loadSprite(std::optional<std::string> id, const ImageData& image,
                                    LoadSpriteOpt opt = {});
    AssetPtr<SoundBuf> loadSound(std::optional<std::string> id, const std::string& url);
    AssetPtr<SoundBuf> loadSound(std::optional<std::string> id, std::vector<uint8_t> bytes);
    AssetPtr<FontData> loadFont(const std::string& id, const std::string& url,
                                FontOptions opt = {});
    AssetPtr<FontData> loadFont(const std::string& id, std::vector<uint8_t> bytes,
                                FontOptions opt = {});
    // Vertex and fragment code spliced into the default shader's templates; an absent part
    // is the default one. Draws name the shader (`shader` of draw options and objects).
    AssetPtr<ShaderData> loadShader(std::optional<std::string> name,
                                    std::optional<std::string> vert = std::nullopt,
                                    std::optional<std::string> frag = std::nullopt);
    double loadProgress() const;
    AssetPtr<SpriteData> getSprite(const std::string& id) const;
    AssetPtr<ShaderData> getShader(const std::string& name) const;
    // The shader (by name) and uniforms of the frame's copy to the window; none copies plainly.
    void setPostShader(std::optional<std::string> name,
                       std::variant<Uniform, std::function<Uniform()>> uniform = Uniform{});
    AssetPtr<SoundBuf> getSound(const std::string& id) const;
    AssetPtr<FontData> getFont(const std::string& id) const;
    // ---- end Assets ----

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
    // Stops the engine at the end of this frame.
    void quit();
    // The engine's own wiring of the app event hub; again after every scene switch.
    void initEvents();
    bool isLoaded() const { return loaded_; }
    bool isFirstFrame() const { return firstFrame_; }
    bool hasError() const { return errored_; }
    const ScreenViewport& viewport() const { return viewport_; }
    // The logical surface size (`width()`, `height()` of the graphics state).
    double surfaceWidth() const { return width_; }
    double surfaceHeight() const { return height_; }
    double pixelDensity() const { return pixelDensity_; }
    Debug& debug() { return debug_; }
    AudioState& audio() { return *audio_; }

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
    // `rand` rounded down: randi(n) gives 0 .. n - 1, randi(a, b) gives a .. b - 1.
    int randi();
    int randi(double n);
    int randi(double a, double b);
    double randSeed() const { return rng_.seed; }
    double randSeed(double seed) { return rng_.seed = seed; }
    bool chance(double p) { return rand() <= p; }
    template <class T> const T& choose(const std::vector<T>& list) {
        return list.at(size_t(randi(double(list.size()))));
    }

    // ---- Text, sound and camera (engine_media.cpp) ----
    Fonts& fonts() { return *fonts_; }
    std::shared_ptr<TextComp> text(std::string content, TextCompOptions opt = {});
    void drawText(const TextOptions& opt);
    // Plays a sound by id; one still loading starts when it arrives.
    Playback play(const std::string& id, const PlayOptions& options = {});
    double volume() const;
    double volume(double v);
    Playback burp(const PlayOptions& options = {});
    void shake(double strength = 12);

    // ---- Further loaders (engine_media.cpp) ----
    // Several sprites cut from one picture by a table of rectangles, each registered under its
    // name; the returned asset settles with them.
    AssetPtr<SpriteAtlasData> loadSpriteAtlas(const std::string& url, SpriteAtlasTable table);
    // One sprite whose frames come from several pictures, in order.
    AssetPtr<SpriteData> loadSprite(std::optional<std::string> id, std::vector<std::string> urls,
                                    LoadSpriteOpt opt = {});
    AssetPtr<SpriteData> loadSprite(std::optional<std::string> id, std::vector<ImageData> images,
                                    LoadSpriteOpt opt = {});
    // Braced lists of URLs: loadSprite("walk", {"a.png", "b.png"}).
    AssetPtr<SpriteData> loadSprite(std::optional<std::string> id,
                                    std::initializer_list<std::string> urls,
                                    LoadSpriteOpt opt = {}) {
        return loadSprite(std::move(id), std::vector<std::string>(urls), std::move(opt));
    }
    // A picture of equal cells, one per character; texts name it as their font.
    AssetPtr<BitmapFontData> loadBitmapFont(std::optional<std::string> id, const std::string& url,
                                            int cellWidth, int cellHeight, BitmapFontOpt opt = {});
    // A JSON document (asJSON of the data) and any value made on a loader thread, in the
    // registry `getAsset` reads.
    AssetPtr<std::any> loadJSON(std::optional<std::string> id, const std::string& url);
    AssetPtr<std::any> load(std::optional<std::string> id, std::function<std::any()> work);
    AssetPtr<BitmapFontData> getBitmapFont(const std::string& id) const;
    AssetPtr<std::any> getAsset(const std::string& id) const;
    // ---- end Further loaders ----

    // ---- Camera and drawing (engine_draw.cpp) ----
    // Before the graphics exist the camera reads as centred and unscaled, and draws do nothing.
    Vec2 center() const { return {width_ / 2, height_ / 2}; }
    Vec2 camPos() const;
    Vec2 camPos(Vec2 p);
    Vec2 camPos(double x, double y) { return camPos(Vec2{x, y}); }
    Vec2 camScale() const;
    Vec2 camScale(Vec2 s);
    Vec2 camScale(double s) { return camScale(Vec2{s, s}); }
    double camRot() const;
    double camRot(double angle);
    Vec2 toScreen(Vec2 p) const;
    Vec2 toWorld(Vec2 p) const;
    // For onDraw handlers: each draws in the current transform (the object's, in its draw).
    void drawRect(const RectOpts& opt);
    void drawCircle(const CircleOpts& opt);
    void drawEllipse(const EllipseOpts& opt);
    void drawLine(const LineOpts& opt);
    void drawLines(const LinesOpts& opt);
    void drawTriangle(const TriangleOpts& opt);
    void drawPolygon(const PolygonOpts& opt);

    // ---- Scenes (engine_scenes.cpp) ----
    using SceneFn = std::function<void(const Args&)>;
    void scene(const std::string& name, SceneFn fn);
    void scene(const std::string& name, std::function<void()> fn) {
        scene(name, SceneFn([fn](const Args&) { fn(); }));
    }
    // Checks the name now; the switch happens at the end of this frame.
    void go(const std::string& name, Args args = {});
    EventController onSceneLeave(std::function<void(const std::string& next)> fn);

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
    std::unique_ptr<Gfx> ownGfx_;
    void initGfx();
    // Assets: the store and its between-frames delivery; the built-in pictures are
    // registered when the renderer is already there.
    void initAssets();
    void initText();
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<AssetStore> assets_;

    // Timers and random numbers.
    TimerComp& rootTimer();
    RNG rng_{0};

    // Scenes.
    void switchScene(const std::string& name, const Args& args);
    void resetSceneCamera();
    std::unordered_map<std::string, SceneFn> scenes_;

    CollisionPass collisions_;

    // --- Start-up and frame loop ---
    void updateViewport();
    void engineFrame();
    void drawLoadScreen();
    void errorFrame();
    void handleErr(const std::string& message);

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
    std::unique_ptr<AudioState> audio_;
    AppInput input_;
    FrameLoop loop_;

    // Seams for subsystems that plug in as they land; empty ones do nothing.
    std::function<void()> pumpCompletions_; // asset completions, between frames
};

} // namespace mogu
