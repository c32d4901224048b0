// An hour of play in virtual time: a scripted player drags charms onto the arena and
// elsewhere, clicks, respawns, presses the debug keys, wins and loses battle after battle.
// No frame may raise the error screen, the tree stays bounded, and the live heap measured
// on each return to the menu must not rise once the first battle is over.
//
// MOGU_SOAK_MINUTES (default 60) shortens the run, MOGU_SOAK_SEED (default 1) changes the
// player's choices; the summary line names both so any failure replays exactly.

#include "engine/api.h"
#include "game/charm_table.h"
#include "game/game.h"
#include "game/soak_heap.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

using namespace mogu;
using namespace mogu::test;

namespace {

// 20 frames a second: an hour of play fits in CI beside the rest of the suite.
constexpr double kFrameMs = 1000.0 / 20;
constexpr Vec2 kArenaCentre{188, 158};
// No charm's centre lies within a charm's reach of this tray corner.
constexpr Vec2 kCorner{15, 585};
constexpr Vec2 kManaBar{550, 105};
constexpr Vec2 kRefreshButton{481, 335};
// A battle's tree: 48 charms, 13 pieces of layout and HUD, one update helper.
constexpr int kMaxObjects = 70;
// Blocks the menu may hold beyond its first visit after a battle: glyphs cached late, a
// sound's end action still pending, containers that grew once to a new size. Measured: one
// step of about 30 in the first few battles, then flat. A battle that leaks even its attack
// loop adds 14 or more blocks each time, past this within the hour.
constexpr int64_t kBlockSlack = 100;

double envNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atof(v) : fallback;
}

struct Sample {
    int battles;
    HeapCount heap;
};

HeadlessOptions soakPlatform() {
    HeadlessOptions o;
    // The same 600 x 600 surface on a 60 x 60 drawable: the software
    // rasteriser's fill is nearly all of a frame's cost, and this run is about the game's
    // logic and resources, not its pixels.
    o.density = 0.1;
    return o;
}

// The real game booted on the headless platform.
class Soak : public EngineFixture {
  protected:
    Soak() : EngineFixture(soakPlatform()) {}
    void SetUp() override {
        start(game::options());
        k().randSeed(42);
        game::boot(k());
    }
    // One frame at 30 fps with the audio device pulled for as long, then the checks every
    // frame must pass.
    void tick() {
        frame(kFrameMs);
        audioDue_ += HeadlessPlatform::kAudioRate * kFrameMs / 1000;
        const int pull = int(audioDue_);
        audioDue_ -= pull;
        platform.pullAudio(pull);
        ++frames_;
        if (k().debug().paused) ++pausedFrames_;
        maxObjects_ = std::max(maxObjects_, k().debug().numObjects());
        ASSERT_FALSE(k().hasError()) << "error screen at frame " << frames_;
        for (const LogEntry& e : k().debug().logEntries())
            ASSERT_FALSE(e.error) << "error logged at frame " << frames_ << ": " << e.msg;
        ASSERT_LE(k().debug().numObjects(), kMaxObjects) << "at frame " << frames_;
        trackScene();
    }
    void idle(int n) {
        for (int i = 0; i < n && !HasFatalFailure(); ++i)
            tick();
    }
    void press(const std::string& key) {
        platform.keyDown(key);
        tick();
        platform.keyUp(key);
        tick();
    }
    void click(Vec2 at) {
        platform.mouseMove(at);
        tick();
        platform.mouseDown();
        tick();
        platform.mouseUp();
        tick();
    }
    // Press at `from`, wander for `hold` frames, release at `to`.
    void drag(Vec2 from, Vec2 to, int hold = 2) {
        platform.mouseMove(from);
        tick();
        platform.mouseDown();
        tick();
        for (int i = 0; i < hold && !HasFatalFailure(); ++i) {
            platform.mouseMove(from + (to - from) * (double(i + 1) / hold));
            tick();
        }
        platform.mouseUp();
        tick();
    }

    // The scene on screen, named by the picture its first layer shows.
    std::string sceneShown() {
        static const std::vector<std::pair<std::string, std::string>> layers = {
            {"\"ui_tamvelk\"", "splash"},
            {"\"menu\"", "menu"},
            {"\"ui\"", "battle"},
            {"\"win\"", "win"},
            {"\"gameover\"", "gameover"}};
        for (const GameObjPtr& o : k().get()) {
            const auto* s = o->c<SpriteComp>("sprite");
            const auto shown = s ? s->inspect() : std::nullopt;
            for (const auto& [picture, name] : layers)
                if (shown == picture) return name;
        }
        return "";
    }
    void trackScene() {
        const std::string now = sceneShown();
        if (now == scene_) return;
        if (scene_ == "battle") (now == "win" ? won_ : lost_)++;
        if (now == "battle") startBattle();
        scene_ = now;
    }

    // ---- The player ----
    double uniform(double a, double b) { return std::uniform_real_distribution<>(a, b)(script_); }
    int between(int a, int b) { return std::uniform_int_distribution<>(a, b)(script_); }
    bool chance(double p) { return uniform(0, 1) < p; }
    Vec2 anywhere() { return {uniform(-20, 620), uniform(-20, 620)}; }
    Vec2 inTray() { return {uniform(20, 580), uniform(385, 580)}; }
    Vec2 inArena() { return {uniform(20, 370), uniform(20, 300)}; }

    void startBattle() {
        // Every other battle the player knows the rules; the rest it plays at random.
        skilled_ = won_ + lost_ == 0 || chance(0.5);
        weaknessFrom_ = platform.stderrLines().size();
    }
    // The row the monster is weak to, as the battle last logged it.
    size_t weakness() const {
        const auto& lines = platform.stderrLines();
        for (size_t i = lines.size(); i > weaknessFrom_; --i)
            if (!lines[i - 1].empty() &&
                lines[i - 1].find_first_not_of("0123456789") == std::string::npos)
                return std::stoul(lines[i - 1]);
        return size_t(game::kFirstWeakness);
    }
    GameObjPtr objAt(Vec2 at, const std::string& comp) {
        for (const GameObjPtr& o : k().get())
            if (o->memberOr<Vec2>("pos", {-1, -1}) == at && o->c(comp)) return o;
        return nullptr;
    }
    Vec2 posOf(const GameObjPtr& o) { return o->memberOr<Vec2>("pos", {}); }
    double mana() {
        GameObjPtr bar = objAt(kManaBar, "rect");
        return bar ? bar->memberOr<double>("height", 0) / 70 * 100 : 0;
    }
    // Picks up a charm of row `tag`, moving whatever lies on top of it into the tray's
    // corner, and casts it onto the arena.
    void cast(const std::string& tag) {
        auto charms = k().get(tag);
        if (charms.empty()) return press(" ");
        const GameObjPtr charm = charms[size_t(between(0, int(charms.size()) - 1))];
        for (int tries = 0; tries < 12 && !HasFatalFailure() && scene_ == "battle"; ++tries) {
            const Vec2 at = posOf(charm);
            platform.mouseMove(at);
            tick();
            platform.mouseDown();
            tick();
            auto held = k().get("charm");
            if (held.empty()) return;
            const bool mine = held.back() == charm;
            platform.mouseMove(mine ? kArenaCentre : kCorner + at - posOf(held.back()));
            idle(2);
            platform.mouseUp();
            tick();
            if (mine) return;
        }
    }
    void debugKey() {
        static const char* keys[] = {"F1", "F2", "F7", "F8", "F9", "F10"};
        std::string key = keys[between(0, 5)];
        // The time scale wanders but never sinks to a standstill.
        if (key == "F7" && k().debug().timeScale < 0.6) key = "F9";
        press(key);
    }

    void battleAction() {
        // Pause stays off nearly all the time, so battles move on.
        if (k().debug().paused && chance(0.6)) return press("F8");
        const double roll = uniform(0, 1);
        if (skilled_ && roll < 0.45) {
            cast(mana() < 10 ? "charm03" : table_[weakness()].name);
        } else if (roll < 0.70) {
            const double where = uniform(0, 1);
            const Vec2 to = where < 0.4 ? inArena() : where < 0.7 ? inTray() : anywhere();
            drag(inTray(), to, chance(0.1) ? between(20, 150) : 2);
        } else if (roll < 0.82) {
            click(chance(0.3) ? kRefreshButton : anywhere());
        } else if (roll < 0.88) {
            press(" ");
        } else if (roll < 0.94) {
            debugKey();
        } else {
            platform.mouseMove(anywhere());
        }
        idle(between(0, 15));
    }
    // Title, win and game-over screens: look around, then continue by key or click.
    void leaveScreen(int minFrames) {
        idle(minFrames + between(0, 60));
        if (chance(0.2)) debugKey();
        if (k().debug().paused) press("F8");
        if (scene_ == "menu") samples_.push_back({won_ + lost_, liveHeap()});
        if (chance(0.5))
            press("Enter");
        else
            click(anywhere());
        idle(2);
    }

    std::vector<game::CharmRow> table_ = game::charmTable();
    std::mt19937 script_;
    std::string scene_;
    bool skilled_ = true;
    size_t weaknessFrom_ = 0;
    double audioDue_ = 0;
    int frames_ = 0, pausedFrames_ = 0, maxObjects_ = 0, won_ = 0, lost_ = 0;
    std::vector<Sample> samples_;
};

TEST_F(Soak, AnHourOfPlay) {
    const double minutes = envNumber("MOGU_SOAK_MINUTES", 60);
    const auto seed = unsigned(envNumber("MOGU_SOAK_SEED", 1));
    script_.seed(seed);
    const double endMs = platform.now() + minutes * 60'000;
    const auto wall0 = std::chrono::steady_clock::now();
    const std::clock_t cpu0 = std::clock();
    while (platform.now() < endMs && !HasFatalFailure()) {
        if (scene_ == "battle")
            battleAction();
        else if (scene_ == "menu")
            leaveScreen(90); // the menu's own sounds settle before its heap is read
        else if (scene_ == "win" || scene_ == "gameover")
            leaveScreen(0);
        else
            tick(); // splash and loading
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double cpu = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    std::printf("soak: seed %u, %g min virtual, %d frames (%d paused), battles won %d lost %d, "
                "max objects %d; %.1f s wall, %.1f s cpu\n",
                seed, minutes, frames_, pausedFrames_, won_, lost_, maxObjects_, wall, cpu);
    for (const Sample& s : samples_)
        std::printf("  menu after %d battles: %lld heap blocks, %lld bytes\n", s.battles,
                    (long long)s.heap.blocks, (long long)s.heap.bytes);
    ASSERT_FALSE(HasFatalFailure());

    if (minutes >= 30) {
        EXPECT_GE(won_, 3);
        EXPECT_GE(lost_, 3);
    }
    EXPECT_LT(pausedFrames_, frames_ / 10);
    // From the first return to the menu after a battle on, the heap must not grow.
    auto first = std::find_if(samples_.begin(), samples_.end(),
                              [](const Sample& s) { return s.battles > 0; });
    ASSERT_NE(first, samples_.end()) << "no battle finished";
    for (auto s = first; s != samples_.end(); ++s)
        EXPECT_LE(s->heap.blocks, first->heap.blocks + kBlockSlack)
            << "heap grew by " << s->heap.blocks - first->heap.blocks << " blocks after "
            << s->battles << " battles";
}

} // namespace
