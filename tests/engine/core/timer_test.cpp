#include "support/engine_fixture.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace mogu;
using namespace mogu::test;

namespace {
class Timers : public EngineFixture {
  protected:
    // Past the load screen, so every frame runs the update pass.
    void SetUp() override {
        EngineFixture::SetUp();
        frames(2, 16);
    }
};
} // namespace

TEST_F(Timers, WaitRunsOnceInTheFrameThatReachesItsTimeAndDropsTheRest) {
    int runs = 0;
    k().wait(0.05, [&] { ++runs; });
    frame(20);
    frame(20);
    EXPECT_EQ(runs, 0);
    frame(20); // 60 ms >= 50 ms
    EXPECT_EQ(runs, 1);
    frames(10, 20);
    EXPECT_EQ(runs, 1);
}

TEST_F(Timers, WaitZeroRunsInTheNextUpdatePass) {
    int runs = 0;
    k().wait(0, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    frame(16);
    EXPECT_EQ(runs, 1);
}

// Timers whose end starts the next one, each no longer than a frame: every link counts the
// frame it starts in, but ends in a later walk, so a frame runs one link and the game goes on.
// (A runaway chain is cut at 1000 links so that a failure does not hang the suite.)
TEST_F(Timers, ChainsOfTimersShorterThanAFrameRunOneLinkPerFrame) {
    struct Chain {
        const char* name;
        std::function<void(Engine&, std::function<void()>)> start;
    };
    const std::vector<Chain> chains = {
        {"loop of 10 ms", [](Engine& k, std::function<void()> link) { k.loop(0.01, link); }},
        {"loop of 0 s", [](Engine& k, std::function<void()> link) { k.loop(0, link); }},
        {"wait(0) that waits again",
         [](Engine& k, std::function<void()> link) {
             auto again = std::make_shared<std::function<void()>>();
             *again = [&k, link, weak = std::weak_ptr(again)] {
                 link();
                 if (auto self = weak.lock()) k.wait(0, [self] { (*self)(); });
             };
             k.wait(0, [again] { (*again)(); });
         }},
        {"tweens of 5 ms, each started at the last one's end",
         [](Engine& k, std::function<void()> link) {
             auto again = std::make_shared<std::function<void()>>();
             *again = [&k, link, weak = std::weak_ptr(again)] {
                 link();
                 auto self = weak.lock();
                 if (!self) return;
                 k.tween(0.0, 1.0, 0.005, std::function<void(const double&)>([](const double&) {}))
                     .then([self] { (*self)(); });
             };
             k.wait(0, [again] { (*again)(); });
         }},
    };
    for (const Chain& chain : chains) {
        SCOPED_TRACE(chain.name);
        start();
        frames(2, 16);
        int links = 0;
        bool cut = false;
        chain.start(k(), [&links, &cut] {
            if (++links > 1000) {
                cut = true;
                throw std::runtime_error("runaway chain");
            }
        });
        frames(5, 16);
        EXPECT_FALSE(cut);
        EXPECT_EQ(links, 5);
    }
}

// The battle's attack cycle: a loop of 5 s whose callback starts waits of 2 s and 5 s.
// Tick k + 1 and attack k land in the same frame, the tick first; resets at 2 s after ticks.
TEST_F(Timers, LoopCallbackWaitsCountTheCurrentFrame) {
    std::vector<std::string> log;
    double t0 = -1;
    k().loop(5, [&] {
        if (t0 < 0) t0 = k().time();
        log.push_back("tick@" + std::to_string(int(std::lround((k().time() - t0) * 1000))));
        k().wait(2, [&] {
            log.push_back("reset@" + std::to_string(int(std::lround((k().time() - t0) * 1000))));
        });
        k().wait(5, [&] {
            log.push_back("attack@" + std::to_string(int(std::lround((k().time() - t0) * 1000))));
        });
    });
    for (int i = 0; i < 11 * 4; ++i)
        frame(250); // 11 s in steps of 250 ms
    // Times are time() since the first tick's frame; that frame's own 250 ms already count
    // towards the waits it creates, so everything lands one frame (250 ms) early.
    const std::vector<std::string> expected = {"tick@0",      "reset@1750", "tick@4750",
                                               "attack@4750", "reset@6500", "tick@9500",
                                               "attack@9500"};
    EXPECT_EQ(log, expected);
}

// Once a loop is gone, cancelled or swept away with its scene, nothing keeps its callback
// (and whatever the callback holds) alive.
TEST_F(Timers, LoopLetsGoOfItsCallbackWhenCancelledOrItsSceneEnds) {
    k().scene("next", [] {});
    for (const bool bySceneSwitch : {false, true}) {
        auto token = std::make_shared<int>(0);
        const std::weak_ptr<int> watch = token;
        LoopController loop = k().loop(0.1, [token] { ++*token; });
        token.reset();
        frames(3, 50);
        ASSERT_FALSE(watch.expired());
        EXPECT_GT(*watch.lock(), 0);
        if (bySceneSwitch)
            k().go("next");
        else
            loop.cancel();
        frame(16);
        loop = {};
        EXPECT_TRUE(watch.expired()) << (bySceneSwitch ? "scene switch" : "cancel");
    }
}

// An object's timers are handlers of the object, not of its timer component: replacing or
// detaching the component leaves a running loop going.
TEST_F(Timers, ObjectLoopGoesOnWhenItsTimerComponentIsReplacedOrDetached) {
    struct Case {
        const char* name;
        std::function<void(GameObj&)> change;
    };
    const std::vector<Case> cases = {
        {"left alone", [](GameObj&) {}},
        {"replaced", [](GameObj& o) { o.use(timer()); }},
        {"detached", [](GameObj& o) { o.unuse("timer"); }},
    };
    int untouched = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto obj = k().add({timer()});
        int calls = 0;
        obj->c<TimerComp>("timer")->loop(0.05, [&calls] { ++calls; });
        frame(16);
        ASSERT_EQ(calls, 1);
        c.change(*obj);
        frames(8, 30);
        if (untouched < 0) {
            untouched = calls;
            EXPECT_GT(untouched, 3);
        }
        EXPECT_EQ(calls, untouched);
        obj->destroy();
    }
}

// A callback that holds its own controller, the way to stop a timer from inside it, is let
// go of once the timer is over, however it ends.
TEST_F(Timers, CallbackHoldingItsOwnControllerIsFreedWhenTheTimerIsOver) {
    k().scene("next", [] {});
    // Each starts a timer whose callback holds the token and counts its runs.
    using Start = std::function<void(Engine&, std::shared_ptr<int> token, int& runs)>;
    struct Case {
        const char* name;
        Start start;
        bool bySceneSwitch;
    };
    const std::vector<Case> cases = {
        {"loop cancelled from its callback",
         [](Engine& k, std::shared_ptr<int> token, int& runs) {
             auto self = std::make_shared<LoopController>();
             *self = k.loop(0.01, [self, token, &runs] {
                 if (++runs == 3) self->cancel();
             });
         },
         false},
        {"loop ended by a scene switch",
         [](Engine& k, std::shared_ptr<int> token, int& runs) {
             auto self = std::make_shared<LoopController>();
             *self = k.loop(0.01, [self, token, &runs] { ++runs; });
         },
         true},
        {"wait that ended",
         [](Engine& k, std::shared_ptr<int> token, int& runs) {
             auto self = std::make_shared<TimerController>();
             *self = k.wait(0.01, [self, token, &runs] { ++runs; });
         },
         false},
        {"tween that ended",
         [](Engine& k, std::shared_ptr<int> token, int& runs) {
             auto self = std::make_shared<TimerController>();
             *self = k.tween<double>(0, 1, 0.01, [](const double&) {});
             self->then([self, token, &runs] { ++runs; });
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto token = std::make_shared<int>(0);
        const std::weak_ptr<int> watch = token;
        int runs = 0;
        c.start(k(), std::move(token), runs);
        frames(5, 16);
        EXPECT_GT(runs, 0);
        if (c.bySceneSwitch) {
            EXPECT_FALSE(watch.expired()); // still running
            k().go("next");
            frame(16);
        }
        EXPECT_TRUE(watch.expired());
    }
}

TEST_F(Timers, TweenSetsEndValueTwiceInLastFrameThenRunsCallbacksInOrder) {
    std::vector<double> values;
    std::string order;
    auto t = k().tween<double>(0, 10, 0.1, [&](const double& v) { values.push_back(v); });
    t.then([&] { order += 'a'; }).then([&] { order += 'b'; });
    EXPECT_TRUE(values.empty()); // not set at creation
    frame(50);
    frame(50);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_DOUBLE_EQ(values[0], 5);
    EXPECT_DOUBLE_EQ(values[1], 10);
    EXPECT_DOUBLE_EQ(values[2], 10);
    EXPECT_EQ(order, "ab");
}

TEST_F(Timers, CancelFinishAndPause) {
    double value = -1;
    std::string ends;
    auto cancelled = k().tween<double>(0, 10, 1, [&](const double& v) { value = v; });
    cancelled.onEnd([&] { ends += 'c'; });
    frame(100);
    cancelled.cancel();
    frame(2000);
    EXPECT_NEAR(value, 1, 1e-9); // stays where the last frame put it
    EXPECT_EQ(ends, "");

    double finished = -1;
    auto f = k().tween<double>(0, 10, 1, [&](const double& v) { finished = v; });
    f.onEnd([&] { ends += 'f'; });
    f.finish();
    EXPECT_EQ(finished, 10);
    EXPECT_EQ(ends, "f");

    int runs = 0;
    auto w = k().wait(0.1, [&] { ++runs; });
    w.setPaused(true);
    frames(10, 50);
    EXPECT_EQ(runs, 0);
    w.setPaused(false);
    frames(2, 50);
    EXPECT_EQ(runs, 1);
}

// A tween that is over stays over for the rest of the update walk that ended it, while its
// handler is only marked for removal: finishing or cancelling it again from a callback of
// that walk (its own end, its setter, another timer) ends nothing a second time.
TEST_F(Timers, ATweenOverInThisWalkIsNotEndedAgain) {
    struct Case {
        const char* name;
        // Given the tween's controller: what its setter does with each value, what its end
        // does, and what runs after it in the same walk.
        std::function<void(const TimerController&, double)> setter;
        std::function<void(const TimerController&)> onEnd, later;
        const char* ends;
    };
    const std::vector<Case> cases = {
        {"its end finishes it", {}, [](const TimerController& t) { t.finish(); }, {}, "e"},
        {"its setter finishes it at the end",
         [](const TimerController& t, double v) {
             if (v >= 1) t.finish();
         },
         {},
         {},
         "e"},
        {"its setter cancels it at the end",
         [](const TimerController& t, double v) {
             if (v >= 1) t.cancel();
         },
         {},
         {},
         ""},
        {"a later timer finishes it", {}, {}, [](const TimerController& t) { t.finish(); }, "e"},
        {"a later timer cancels then finishes it",
         {},
         {},
         [](const TimerController& t) {
             t.cancel();
             t.finish();
         },
         ""},
    };
    for (const Case& c : cases) {
        std::string ends;
        auto ctrl = std::make_shared<TimerController>();
        // Ends in the third frame, in the same walk as the wait below (later in it); with
        // `later` the tween runs long and the wait acts on it mid-way.
        *ctrl = k().tween<double>(0, 1, c.later ? 5 : 0.05, [&, c, ctrl](const double& v) {
            if (c.setter) c.setter(*ctrl, v);
        });
        ctrl->onEnd([&, c, ctrl] {
            ends += 'e';
            // Once is enough to show it: more would recurse without end.
            if (c.onEnd && ends.size() < 3) c.onEnd(*ctrl);
        });
        if (c.later) k().wait(0.05, [c, ctrl] { c.later(*ctrl); });
        frames(5, 20);
        EXPECT_EQ(ends, c.ends) << c.name;
    }
}

TEST_F(Timers, DebugTimeScaleZeroFreezesTimersButNotTime) {
    int runs = 0;
    k().wait(0.05, [&] { ++runs; });
    k().debug().timeScale = 0;
    const double before = k().time();
    frames(10, 50);
    EXPECT_EQ(runs, 0);
    EXPECT_NEAR(k().time() - before, 0.5, 1e-9);
    k().debug().timeScale = 1;
    frame(60);
    EXPECT_EQ(runs, 1);
}

TEST_F(Timers, RandiStaysBelowItsUpperBound) {
    k().randSeed(42);
    for (int i = 0; i < 2000; ++i) {
        const int r = k().randi(2, 11);
        ASSERT_GE(r, 2);
        ASSERT_LE(r, 10);
    }
    EXPECT_EQ(k().randi(), 0);
    k().randSeed(42);
    EXPECT_EQ(k().rand(), 0.58230758970603347); // the reference generator's first draw
}
