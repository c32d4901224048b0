// Arbitrary bytes read as a second game's script: objects added, nested, destroyed, moved
// across scenes and into one another, with handlers (update, collide, destroy, timers, tweens,
// scene leave, custom events) that run further script when they fire. Whatever the order,
// the engine never touches freed memory, never crashes and never hangs.
#include "engine/api.h"
#include "engine/app/engine.h"
#include "tests/support/null_platform.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace mogu;

namespace {

// The logic without the pixels, the window or the sound: a virtual clock and the frame
// callback, so the passes run, nothing is drawn and an input costs little.
class ClockPlatform final : public test::NullPlatform {
  public:
    double now() const override { return clockMs_; }
    void setFrameCallback(std::function<void(double)> cb) override { frame_ = std::move(cb); }
    void setInputSink(std::function<void(const InputEvent&)> sink) override {
        sink_ = std::move(sink);
    }
    void send(const InputEvent& e) {
        if (sink_) sink_(e);
    }
    void step(double ms) {
        clockMs_ += ms;
        if (frame_) frame_(clockMs_);
    }

  private:
    double clockMs_ = 0;
    std::function<void(double)> frame_;
    std::function<void(const InputEvent&)> sink_;
};

constexpr int kMaxDepth = 3;
// Enough for long chains of handlers; few enough that an input's handlers times its events
// stay quick to run, since every registered handler runs at each of its events.
constexpr int kOpBudget = 600;
constexpr std::size_t kMaxHandlers = 96;
// A heap of areas costs the square of its size in pairs: a few dozen objects find the same
// faults as a thousand.
constexpr int kMaxObjects = 48;
const char* const kTags[] = {"a", "b", "c"};
const char* const kScenes[] = {"one", "two"};
const char* const kMembers[] = {"m0", "m1", "hooked", "level"};

// A component with one field whose write through the object runs script.
class Hooked : public Comp {
  public:
    explicit Hooked(std::function<void()> onWrite) : onWrite_(std::move(onWrite)) {}
    std::string id() const override { return "hooked"; }
    void declare(MemberDecl& d) override { d.field("level", level, onWrite_); }
    double level = 0;

  private:
    std::function<void()> onWrite_;
};
// MOGU_FUZZ_TRACE set: each operation is printed as it runs, and what outlives the engine
// at the end, to read a finding by.
const bool kTrace = std::getenv("MOGU_FUZZ_TRACE") != nullptr;

// One run of the script: what it holds and how much work it may still do.
struct Game {
    Engine& k;
    ClockPlatform& platform;
    std::span<const uint8_t> script;
    std::vector<GameObjPtr> held;
    std::vector<std::weak_ptr<GameObj>> seen;
    std::vector<EventController> controllers;
    std::vector<TimerController> timers;
    std::vector<LoopController> loops;
    int budget = kOpBudget;
    int added = 0;

    Game(Engine& engine, ClockPlatform& p, std::span<const uint8_t> bytes)
        : k(engine), platform(p), script(bytes) {}

    // Runs the script slice [from, from + len) at handler depth `depth`.
    void run(std::size_t from, std::size_t len, int depth);

  private:
    GameObjPtr pick(uint8_t b) {
        if (b & 0x80 && !seen.empty()) return seen[b % seen.size()].lock();
        if (held.empty()) return nullptr;
        return held[b % held.size()];
    }
    void keep(const GameObjPtr& obj) {
        if (!obj) return;
        if (held.size() < 64) held.push_back(obj);
        if (seen.size() < 256) seen.push_back(obj);
    }
    CompList comps(uint8_t b) {
        CompList list{pos(b % 16 * 36.0, b / 16 * 36.0), kTags[b % 3]};
        if (b & 0x08) list.push_back(rect(30, 30));
        if (b & 0x10) list.push_back(area());
        if (b & 0x20) list.push_back(timer());
        if (b & 0x40) list.push_back(stay());
        if (b & 0x80) list.push_back(z(b % 5));
        return list;
    }
    // The handler body: the next `len` bytes, run when the handler fires (if they exist).
    // Handlers nest at most kMaxDepth deep however they reach one another: a handler that
    // raises its own event again would recurse without end in any game.
    std::function<void()> body(std::size_t at, std::size_t len, int depth) {
        return [this, at, len, depth] {
            if (depth >= kMaxDepth || nesting >= kMaxDepth) return;
            ++nesting;
            struct Leave {
                int& n;
                ~Leave() { --n; }
            } leave{nesting};
            run(at, len, depth + 1);
        };
    }
    int nesting = 0;
};

void Game::run(std::size_t from, std::size_t len, int depth) {
    std::size_t i = from;
    const std::size_t end = std::min(script.size(), from + len);
    auto next = [&]() -> uint8_t { return i < end ? script[i++] : 0; };
    while (i < end && budget-- > 0) {
        const uint8_t op = next();
        const uint8_t a = next();
        const bool registers = std::string_view("\4\5\6\7\10\20\21\23\30\31\33\34\36")
                                   .find(static_cast<char>(op % 32)) != std::string_view::npos;
        if (registers && controllers.size() + timers.size() + loops.size() >= kMaxHandlers)
            continue;
        if (kTrace)
            std::fprintf(stderr, "%*s[%zu] op %d a %d, %zu held\n", 2 * depth, "", i - 2, op % 32,
                         a, held.size());
        switch (op % 32) {
        case 0:
            if (++added <= kMaxObjects) keep(k.add(comps(a)));
            if (kTrace && added <= kMaxObjects)
                std::fprintf(stderr, "  added %d\n", held.back()->id);
            break;
        case 1:
            if (auto parent = pick(a); parent && ++added <= kMaxObjects) {
                keep(parent->add(comps(next())));
                if (kTrace)
                    std::fprintf(stderr, "  added %d to %d (in the scene: %d)\n", held.back()->id,
                                 parent->id, parent->exists());
            }
            break;
        case 2:
            if (auto obj = pick(a)) obj->destroy();
            break;
        case 3:
            k.destroyAll(kTags[a % 3]);
            break;
        case 4: {
            const uint8_t n = next() % 16;
            if (auto obj = pick(a)) controllers.push_back(obj->onUpdate(body(i, n, depth)));
            i += n;
            break;
        }
        case 5: {
            const uint8_t n = next() % 16;
            controllers.push_back(
                k.onCollide(kTags[a % 3], kTags[a / 3 % 3],
                            [f = body(i, n, depth)](const GameObjPtr&, const GameObjPtr&,
                                                    const Collision&) { f(); }));
            i += n;
            break;
        }
        case 6: {
            const uint8_t n = next() % 16;
            if (auto obj = pick(a)) controllers.push_back(obj->onDestroy(body(i, n, depth)));
            i += n;
            break;
        }
        case 7: {
            const uint8_t n = next() % 16;
            timers.push_back(k.wait(a % 4 * 0.01, body(i, n, depth)));
            i += n;
            break;
        }
        case 8: {
            const uint8_t n = next() % 16;
            loops.push_back(k.loop(0.01 + a % 3 * 0.02, body(i, n, depth)));
            i += n;
            break;
        }
        case 9:
            k.go(kScenes[a % 2]);
            break;
        case 10:
            if (auto obj = pick(a)) {
                if (kTrace)
                    std::fprintf(stderr, "  removing %d from %d\n", obj->id,
                                 obj->parent() ? obj->parent()->id : -1);
                if (GameObj* parent = obj->parent()) parent->remove(obj);
            }
            break;
        case 11:
            // To the end of its parent's children; under another parent, moved there, as a
            // game moves a piece between groups (it may come from another scene, or out of the
            // tree).
            if (auto obj = pick(a)) {
                auto into = pick(next());
                const auto fits = [&] { return into && into != obj && !obj->isAncestorOf(*into); };
                if (!fits()) break;
                if (obj->parent() == into.get()) {
                    into->readd(obj);
                    break;
                }
                if (kTrace) std::fprintf(stderr, "  moving %d under %d\n", obj->id, into->id);
                if (GameObj* parent = obj->parent()) parent->remove(obj);
                // Its destroy handlers may have placed it, or put `into` under it.
                if (!obj->parent() && fits()) into->add(obj);
            }
            break;
        case 12:
            if (!controllers.empty()) controllers[a % controllers.size()].cancel();
            break;
        case 13:
            if (!timers.empty()) timers[a % timers.size()].cancel();
            if (!loops.empty()) loops[a % loops.size()].cancel();
            break;
        case 14:
            if (auto obj = pick(a)) obj->setPaused(!obj->paused());
            break;
        case 15: {
            // Members: a field written, values assigned by code and dropped, and a component
            // whose field's write hook runs script, which may attach, detach and assign more.
            const uint8_t b = next();
            auto obj = pick(a);
            if (!obj) break;
            switch (b % 4) {
            case 0:
                obj->set("pos", Vec2(next() % 8 * 15.0, next() % 8 * 15.0));
                break;
            case 1:
                obj->set(kMembers[b / 4 % 4], double(b));
                break;
            case 2:
                obj->unset(kMembers[b / 4 % 4]);
                break;
            case 3: {
                const uint8_t n = next() % 16;
                if (!obj->c("hooked")) obj->use(std::make_shared<Hooked>(body(i, n, depth)));
                i += n;
                obj->set("level", double(b));
                break;
            }
            }
            break;
        }
        case 16: {
            const uint8_t n = next() % 16;
            std::weak_ptr<GameObj> weak = pick(a);
            auto f = body(i, n, depth);
            timers.push_back(k.tween(0.0, 100.0, 0.02 + a % 3 * 0.02,
                                     std::function<void(const double&)>([weak](const double& x) {
                                         if (auto obj = weak.lock()) obj->set("pos", Vec2(x, x));
                                     })));
            timers.back().onEnd(f);
            i += n;
            break;
        }
        case 17: {
            const uint8_t n = next() % 16;
            controllers.push_back(
                k.onSceneLeave([f = body(i, n, depth)](const std::string&) { f(); }));
            i += n;
            break;
        }
        case 18:
            if (auto obj = pick(a)) obj->trigger("poke");
            break;
        case 19: {
            const uint8_t n = next() % 16;
            if (auto obj = pick(a))
                controllers.push_back(
                    obj->on("poke", [f = body(i, n, depth)](const Args&) { f(); }));
            i += n;
            break;
        }
        case 20:
            if (auto obj = pick(a))
                obj->unuse(a % 3 == 0 ? "area" : a % 3 == 1 ? "rect" : "hooked");
            break;
        case 21:
            if (!held.empty()) held.erase(held.begin() + a % held.size());
            break;
        case 22:
            if (auto obj = pick(a)) obj->removeAll();
            break;
        case 23:
            if (auto obj = pick(a)) obj->use(rect(10 + a % 40, 10));
            break;
        case 24: {
            const uint8_t n = next() % 16;
            controllers.push_back(
                k.onAdd(kTags[a % 3], [f = body(i, n, depth)](const GameObjPtr&) { f(); }));
            i += n;
            break;
        }
        case 25: {
            const uint8_t n = next() % 16;
            controllers.push_back(k.onCollideEnd(
                kTags[a % 3], kTags[a / 3 % 3],
                [f = body(i, n, depth)](const GameObjPtr&, const GameObjPtr&) { f(); }));
            i += n;
            break;
        }
        case 26: {
            InputEvent e;
            e.kind = a % 3 == 0   ? InputEvent::Kind::MouseMove
                     : a % 3 == 1 ? InputEvent::Kind::MouseDown
                                  : InputEvent::Kind::MouseUp;
            e.pos = Vec2(next() % 8 * 15.0, next() % 8 * 15.0);
            platform.send(e);
            break;
        }
        case 27: {
            const uint8_t n = next() % 16;
            controllers.push_back(
                k.onClick(kTags[a % 3], [f = body(i, n, depth)](const GameObjPtr&) { f(); }));
            i += n;
            break;
        }
        case 28: {
            const uint8_t n = next() % 16;
            auto f = body(i, n, depth);
            auto fn = [f](const GameObjPtr&) { f(); };
            controllers.push_back(a & 1 ? k.onHover(kTags[a % 3], fn)
                                        : k.onHoverEnd(kTags[a % 3], fn));
            i += n;
            break;
        }
        case 29:
            if (auto obj = pick(a)) obj->clearEvents();
            break;
        case 30: {
            const uint8_t n = next() % 16;
            controllers.push_back(
                k.onDestroy(kTags[a % 3], [f = body(i, n, depth)](const GameObjPtr&) { f(); }));
            i += n;
            break;
        }
        case 31:
            for (const auto& obj : k.get(kTags[a % 3], a & 1))
                if (a & 2) obj->destroy();
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ClockPlatform platform;
    EngineOptions o;
    o.loadingScreen = false;
    o.debug = false;
    auto engine = std::make_unique<Engine>(platform, o);
    Engine& k = *engine;
    Game game{k, platform, std::span<const uint8_t>(data, size)};
    // Each scene runs the script from its own point: the first third or the second.
    for (int s = 0; s < 2; ++s)
        k.scene(kScenes[s], [&game, s, size] { game.run(size / 3 * s, size / 3, 1); });
    k.go("one");
    // Top level: the last third, a few bytes before each frame, for at most 64 frames.
    const std::size_t top = size / 3 * 2;
    for (std::size_t at = top; (at < size || at == top) && at < top + 8 * 64; at += 8) {
        // Between frames a refused call throws to its caller, as it would in a game's own
        // code; inside handlers the engine catches it and shows its error screen.
        try {
            game.run(at, 8, 0);
        } catch (const std::exception&) {
        }
        platform.step(16);
    }
    for (int f = 0; f < 8; ++f)
        platform.step(16);
    game.controllers.clear();
    game.timers.clear();
    game.loops.clear();
    engine.reset();
    game.held.clear();
    if (kTrace)
        for (const auto& weak : game.seen)
            if (auto obj = weak.lock())
                std::fprintf(stderr, "still alive at the end: %d, held %ld times\n", obj->id,
                             weak.use_count() - 1);
    return 0;
}
