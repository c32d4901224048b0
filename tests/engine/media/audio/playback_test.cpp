#include "engine/media/audio/audio_context.h"
#include "engine/media/audio/audio_test_util.h"
#include "engine/media/audio/playback.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace mogu {
namespace {

using test::pull;
using test::rampFrame;
using test::rampSound;

constexpr int kSecond = kMixRate;

// A playback on a context nobody else pulls: the test is the audio device.
struct PlaybackTest : ::testing::Test {
    AudioContext ctx;
    std::shared_ptr<const SoundData> fourSeconds = rampSound(4 * kSecond);

    Playback start(std::shared_ptr<const SoundData> s, const PlayOptions& o = {}) {
        Playback p(ctx, o);
        p.setSound(std::move(s));
        return p;
    }
    // Advances the clock by `seconds` and returns the first frame's left sample.
    float advance(double seconds) {
        const auto out = pull(ctx.mixer(), static_cast<int>(seconds * kSecond));
        return out.empty() ? 0.0f : out[0];
    }
    float next() { return pull(ctx.mixer(), 1)[0]; }
    long nextFrame() { return rampFrame(next(), 4 * kSecond); }
};

TEST_F(PlaybackTest, VolumeHalfGivesHalfTheAmplitude) {
    Playback p = start(fourSeconds, {.volume = 0.5});
    advance(1);
    const float half = next();
    p.setVolume(1);
    const float full = next();
    EXPECT_FLOAT_EQ(half, 0.5f * fourSeconds->samples[kSecond]);
    EXPECT_FLOAT_EQ(full, fourSeconds->samples[kSecond + 1]);
}

TEST_F(PlaybackTest, TwoCopiesOverlapAndSum) {
    start(fourSeconds);
    advance(1);
    start(fourSeconds);
    const float sum = next();
    EXPECT_FLOAT_EQ(sum, fourSeconds->samples[kSecond] + fourSeconds->samples[0]);
}

TEST_F(PlaybackTest, PauseAtTwoSecondsResumesAtTwoSeconds) {
    Playback p = start(fourSeconds);
    advance(2);
    p.setPaused(true);
    EXPECT_TRUE(p.paused());
    EXPECT_DOUBLE_EQ(p.time(), 2.0);
    EXPECT_EQ(advance(1.5), 0.0f);
    EXPECT_DOUBLE_EQ(p.time(), 2.0);
    p.setPaused(false);
    EXPECT_EQ(nextFrame(), 2 * kSecond);
    EXPECT_NEAR(p.time(), 2.0 + 1.0 / kSecond, 1e-9);
}

TEST_F(PlaybackTest, SeekMovesButNotPastTheEnd) {
    Playback p = start(fourSeconds);
    advance(1);
    p.seek(5);
    EXPECT_DOUBLE_EQ(p.time(), 1.0);
    EXPECT_EQ(nextFrame(), kSecond);
    p.seek(3);
    EXPECT_DOUBLE_EQ(p.time(), 3.0);
    EXPECT_EQ(nextFrame(), 3 * kSecond);
    // While paused a seek only moves where the next resume starts.
    p.setPaused(true);
    p.seek(0.5);
    EXPECT_DOUBLE_EQ(p.time(), 0.5);
    EXPECT_EQ(advance(0.25), 0.0f);
    p.setPaused(false);
    EXPECT_EQ(nextFrame(), kSecond / 2);
}

TEST_F(PlaybackTest, StopRewindsAndPlayResumesFromTheGivenTime) {
    Playback p = start(fourSeconds);
    advance(1.5);
    p.stop();
    EXPECT_TRUE(p.paused());
    EXPECT_EQ(advance(0.5), 0.0f);
    p.setPaused(false);
    EXPECT_EQ(nextFrame(), 0);
    p.play(2.5);
    EXPECT_FALSE(p.paused());
    EXPECT_EQ(nextFrame(), 2 * kSecond + kSecond / 2);
}

TEST_F(PlaybackTest, NaturalEndIsRaisedOnceAndOnlyBetweenFrames) {
    int ends = 0;
    Playback p = start(rampSound(kSecond / 10));
    p.onEnd([&] { ++ends; });
    p.then([&] { ends += 10; });
    advance(0.2);
    EXPECT_EQ(ends, 0); // the audio thread only marks it
    ctx.pump();
    EXPECT_EQ(ends, 11);
    advance(0.2);
    ctx.pump();
    EXPECT_EQ(ends, 11);
    EXPECT_DOUBLE_EQ(p.duration(), 0.1);
}

TEST_F(PlaybackTest, PauseSeekStopAndLoopingRaiseNoEnd) {
    int ends = 0;
    auto shortSound = rampSound(kSecond / 10);
    Playback looped = start(shortSound, {.loop = true});
    Playback paused = start(shortSound);
    Playback seeked = start(shortSound);
    Playback stopped = start(shortSound);
    for (Playback* p : {&looped, &paused, &seeked, &stopped})
        p->onEnd([&] { ++ends; });
    advance(0.05);
    paused.setPaused(true);
    seeked.seek(0.01);
    seeked.setPaused(true);
    stopped.stop();
    advance(0.5);
    ctx.pump();
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(looped.time(), 0.05, 1e-9); // 0.55 s into a 0.1 s loop
}

TEST_F(PlaybackTest, LoopPlaysOnFromTheStart) {
    auto s = rampSound(kSecond);
    Playback p = start(s, {.loop = true});
    advance(2.25);
    EXPECT_NEAR(p.time(), 0.25, 1e-9);
    EXPECT_EQ(rampFrame(next(), kSecond), kSecond / 4);
    p.setLoop(false);
    advance(0.75);
    EXPECT_EQ(next(), 0.0f);
}

TEST_F(PlaybackTest, SpeedAndDetuneSetTheRate) {
    struct Case {
        double speed, detune;
    };
    for (Case c : {Case{2, 0}, Case{1, 1200}, Case{4, -1200}}) {
        AudioContext fresh;
        int ends = 0;
        Playback p(fresh, {.speed = c.speed, .detune = c.detune});
        p.setSound(rampSound(kSecond));
        p.onEnd([&] { ++ends; });
        pull(fresh.mixer(), kSecond / 4);
        EXPECT_NEAR(p.time(), 0.5, 1e-6) << c.speed;
        pull(fresh.mixer(), kSecond / 4 - 2);
        fresh.pump();
        EXPECT_EQ(ends, 0) << c.speed;
        pull(fresh.mixer(), 2);
        fresh.pump();
        EXPECT_EQ(ends, 1) << c.speed; // half a second heard of a one-second sound
    }
}

TEST_F(PlaybackTest, SpeedChangeKeepsThePosition) {
    Playback p = start(fourSeconds);
    advance(1);
    p.setSpeed(2);
    EXPECT_DOUBLE_EQ(p.speed(), 2);
    advance(0.5);
    EXPECT_NEAR(p.time(), 2.0, 1e-6);
    p.setPaused(true);
    p.setPaused(false);
    EXPECT_EQ(nextFrame(), 2 * kSecond);
}

// The mixer does not play backwards: a negative speed holds the sound where it is, and its
// position says so, so that a pause and resume continue from there.
TEST_F(PlaybackTest, NegativeSpeedHoldsThePosition) {
    Playback p = start(fourSeconds);
    advance(2);
    p.setSpeed(-1);
    EXPECT_DOUBLE_EQ(p.speed(), -1);
    advance(1);
    EXPECT_NEAR(p.time(), 2.0, 1e-6);
    EXPECT_EQ(nextFrame(), 2 * kSecond);
    p.setPaused(true);
    p.setPaused(false);
    p.setSpeed(1);
    EXPECT_EQ(nextFrame(), 2 * kSecond);
}

// An infinite rate would leave a looping sound at no position at all, a NaN one at a position
// that is no number; the mixer caps the first and holds the second still.
TEST_F(PlaybackTest, InfiniteOrNaNRatesKeepALoopAtAPosition) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double speed, detune;
    };
    for (Case c : {Case{inf, 0}, Case{1, 2e6}, Case{1, std::nan("")}}) {
        AudioContext fresh;
        Playback p(fresh, {.loop = true});
        p.setSound(rampSound(kSecond));
        pull(fresh.mixer(), 100);
        p.setSpeed(c.speed);
        p.setDetune(c.detune);
        for (float f : pull(fresh.mixer(), 512))
            ASSERT_TRUE(f >= 0 && f <= 1)
                << f << " at speed " << c.speed << ", detune " << c.detune;
        EXPECT_GE(p.time(), 0) << c.speed << ", " << c.detune;
        EXPECT_LE(p.time(), 1) << c.speed << ", " << c.detune;
    }
}

TEST_F(PlaybackTest, NegativeVolumeWrittenIsZeroButTheOptionIsKept) {
    Playback inverted = start(fourSeconds, {.volume = -1});
    EXPECT_DOUBLE_EQ(inverted.volume(), -1);
    EXPECT_FLOAT_EQ(next(), -fourSeconds->samples[0]);
    inverted.setVolume(-1);
    EXPECT_DOUBLE_EQ(inverted.volume(), 0);
    EXPECT_EQ(next(), 0.0f);
}

TEST_F(PlaybackTest, StartOptions) {
    Playback sought = start(fourSeconds, {.seek = 3});
    EXPECT_DOUBLE_EQ(sought.time(), 3.0);
    EXPECT_EQ(nextFrame(), 3 * kSecond);
    sought.stop();
    // A playback made paused starts from the beginning, whatever its seek.
    Playback p = start(fourSeconds, {.seek = 2, .paused = true});
    EXPECT_EQ(advance(1), 0.0f);
    EXPECT_DOUBLE_EQ(p.time(), 0.0);
    p.setPaused(false);
    EXPECT_EQ(nextFrame(), 0);
}

TEST_F(PlaybackTest, SuspendFreezesPositionsAndSilences) {
    Playback p = start(fourSeconds);
    advance(1);
    ctx.suspend();
    EXPECT_TRUE(ctx.suspended());
    const double frozen = ctx.currentTime();
    EXPECT_EQ(advance(2), 0.0f);
    EXPECT_DOUBLE_EQ(ctx.currentTime(), frozen);
    EXPECT_DOUBLE_EQ(p.time(), 1.0);
    ctx.resume();
    EXPECT_EQ(nextFrame(), kSecond);
}

TEST_F(PlaybackTest, WithoutASoundTheHandleOnlyRecords) {
    Playback p(ctx, {.volume = 0.5});
    p.seek(1);
    p.setPaused(true);
    p.setSpeed(3);
    EXPECT_DOUBLE_EQ(p.duration(), 0);
    EXPECT_DOUBLE_EQ(p.time(), 0);
    EXPECT_DOUBLE_EQ(p.speed(), 3);
    EXPECT_EQ(advance(0.5), 0.0f);
    Playback inert;
    inert.setSound(fourSeconds);
    inert.play(1);
    EXPECT_EQ(advance(0.1), 0.0f);
    EXPECT_EQ(ctx.mixer().activeVoices(), 0);
}

// Every voice taken by silent loops, so a further playback finds none.
std::vector<Playback> takeEveryVoice(AudioContext& ctx, int left = 0) {
    std::vector<Playback> fillers;
    auto s = rampSound(kSecond);
    for (int i = 0; i < Mixer::kMaxVoices - left; ++i) {
        fillers.emplace_back(ctx, PlayOptions{.loop = true, .volume = 0});
        fillers.back().setSound(s);
    }
    return fillers;
}

// A playback without a voice is silent, and otherwise the same as one with a voice: each
// script runs on a 0.1 s sound with voices free and with none, and both must agree.
TEST_F(PlaybackTest, WithoutAVoiceAPlaybackRunsOnAndEnds) {
    using Advance = std::function<void(double)>;
    struct Case {
        const char* name;
        std::function<void(Playback&, const Advance&)> script;
        double time; // time() when the script is done
        int ends;    // after playing on for 0.4 s
    };
    const Case cases[] = {
        {"plays to its end", [](Playback&, const Advance&) {}, 0, 1},
        {"loops", [](Playback& p, const Advance& a) { p.setLoop(true), a(0.25); }, 0.05, 0},
        {"paused", [](Playback& p, const Advance& a) { a(0.05), p.setPaused(true); }, 0.05, 0},
        {"stopped", [](Playback& p, const Advance& a) { a(0.05), p.stop(); }, 0, 0},
        {"resumed after a pause",
         [](Playback& p, const Advance& a) {
             a(0.05), p.setPaused(true), a(0.5), p.setPaused(false), a(0.02);
         },
         0.07, 1},
        {"seeks back", [](Playback& p, const Advance& a) { a(0.08), p.seek(0.01), a(0.05); }, 0.06,
         1},
        {"half speed", [](Playback& p, const Advance& a) { p.setSpeed(0.5), a(0.15); }, 0.075, 1},
        {"loop turned off",
         [](Playback& p, const Advance& a) { p.setLoop(true), a(0.23), p.setLoop(false); }, 0.03,
         1},
        {"replayed by its end",
         [](Playback& p, const Advance& a) {
             p.onEnd([&p] { p.play(0.04); });
             a(0.13);
         },
         0.04, 1 + 4},
    };
    for (const Case& c : cases) {
        for (bool busy : {false, true}) {
            AudioContext fresh;
            std::vector<Playback> fillers = busy ? takeEveryVoice(fresh) : std::vector<Playback>{};
            Playback p(fresh, {});
            int ends = 0;
            p.onEnd([&] { ++ends; });
            p.setSound(rampSound(kSecond / 10));
            auto advance = [&](double seconds) {
                const auto out =
                    pull(fresh.mixer(), static_cast<int>(std::lround(seconds * kSecond)));
                const bool silent =
                    std::all_of(out.begin(), out.end(), [](float f) { return f == 0; });
                EXPECT_TRUE(silent || !busy) << c.name;
                fresh.pump();
            };
            c.script(p, advance);
            EXPECT_NEAR(p.time(), c.time, 1e-9) << c.name << (busy ? ", no voice" : "");
            for (int i = 0; i < 4; ++i)
                advance(0.1);
            EXPECT_EQ(ends, c.ends) << c.name << (busy ? ", no voice" : "");
            p.stop();
        }
    }
}

// A loop started while every voice is taken is heard once one frees, where it would be had
// it had a voice from the start.
TEST_F(PlaybackTest, AWaitingLoopTakesTheNextFreeVoiceAtItsPosition) {
    struct Case {
        const char* name;
        bool byStop; // the voice frees by stop(), else by a sound's natural end
        double speed;
    };
    for (Case c : {Case{"a sound ends", false, 1}, Case{"a sound is stopped", true, 2}}) {
        AudioContext fresh;
        std::vector<Playback> fillers = takeEveryVoice(fresh, 1);
        Playback last(fresh, {.volume = 0});
        last.setSound(rampSound(kSecond / 10));
        Playback music(fresh, {.loop = true, .speed = c.speed});
        music.setSound(fourSeconds);
        for (float f : pull(fresh.mixer(), kSecond / 4))
            ASSERT_EQ(f, 0.0f) << c.name;
        if (c.byStop) last.stop();
        fresh.pump();
        const double at = 0.25 * c.speed;
        EXPECT_NEAR(music.time(), at, 1e-9) << c.name;
        const auto out = pull(fresh.mixer(), 2);
        EXPECT_EQ(rampFrame(out[0], 4 * kSecond), std::lround(at * kSecond)) << c.name;
        EXPECT_EQ(rampFrame(out[2], 4 * kSecond), std::lround((at * kSecond) + c.speed)) << c.name;
    }
}

// The device pulls on its own thread while the main thread hands a freed voice over.
TEST_F(PlaybackTest, AWaitingLoopTakesAVoiceWhileTheDevicePulls) {
    AudioContext fresh;
    std::vector<Playback> shorts;
    for (int i = 0; i < Mixer::kMaxVoices; ++i) {
        shorts.emplace_back(fresh, PlayOptions{.volume = 0});
        shorts.back().setSound(rampSound(kSecond / 100));
    }
    Playback music(fresh, {.loop = true});
    music.setSound(fourSeconds);
    std::atomic<bool> done{false};
    std::atomic<bool> heard{false};
    std::thread device([&] {
        std::vector<float> out(2 * 256);
        while (!done.load()) {
            fresh.mixer().mix(out.data(), 256);
            if (out[0] != 0) heard = true;
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!heard.load() && std::chrono::steady_clock::now() < deadline) {
        fresh.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    done = true;
    device.join();
    EXPECT_TRUE(heard.load());
    EXPECT_EQ(fresh.mixer().activeVoices(), 1);
}

// Through the engine on the headless platform, as a game holds a handle.
class PlaybackEndEvents : public test::EngineFixture {
  protected:
    // Plays the handle's sound through to its end on the platform's device, then runs the
    // frame before which the end is delivered.
    void playThrough(const Playback& p) {
        platform.pullAudio(static_cast<int>(p.duration() * kMixRate) + 1024);
        frame();
    }
};

TEST_F(PlaybackEndEvents, EndRegistrationsCanBeCancelledAndPaused) {
    k().loadSound("hit", "./assets/hit.mp3");
    frames(2);
    ASSERT_TRUE(k().isLoaded());
    Playback p = k().play("hit");
    ASSERT_GT(p.duration(), 0);
    std::vector<std::string> calls;
    EventController cancelled = p.onEnd([&] { calls.push_back("cancelled"); });
    EventController paused = p.then([&] { calls.push_back("paused"); });
    EventController plain = p.onEnd([&] { calls.push_back("plain"); });
    cancelled.cancel();
    paused.setPaused(true);
    EXPECT_TRUE(paused.paused());
    EXPECT_FALSE(plain.paused());
    playThrough(p);
    EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));

    // Unpaused, it runs again in its old place, before the one registered after it.
    paused.setPaused(false);
    p.play(0);
    playThrough(p);
    EXPECT_EQ(calls, (std::vector<std::string>{"plain", "paused", "plain"}));
}

TEST_F(PlaybackEndEvents, PlaysBySourceOfEveryKind) {
    const AssetPtr<SoundBuf> asset = k().loadSound("hit", "./assets/hit.mp3");
    frames(2);
    ASSERT_TRUE(k().isLoaded());
    ASSERT_TRUE(asset->data());
    const std::vector<std::pair<std::string, SoundSource>> sources = {
        {"id", std::string("hit")}, {"asset", asset}, {"data", *asset->data()}};
    for (const auto& [name, source] : sources) {
        SCOPED_TRACE(name);
        Playback p = k().play(source);
        EXPECT_GT(p.duration(), 0);
        int ends = 0;
        p.onEnd([&] { ++ends; });
        playThrough(p);
        EXPECT_EQ(ends, 1);
    }
}

// A game's component that stops its sound when it goes, as C++ code does in a destructor.
// The object tree is let go after the engine's audio when the engine ends.
class LoopingSound : public Comp {
  public:
    LoopingSound(Playback p, std::vector<std::string>& log) : p_(std::move(p)), log_(log) {}
    ~LoopingSound() override {
        p_.stop();
        log_.push_back(p_.paused() ? "stopped" : "playing");
    }
    std::string id() const override { return "loopingSound"; }

  private:
    Playback p_;
    std::vector<std::string>& log_;
};

TEST_F(PlaybackEndEvents, HandlesKeptPastTheEngineChangeNothing) {
    // Each writes a setting and reads it back.
    using Op = std::function<bool(Playback&)>;
    const std::vector<std::pair<std::string, Op>> ops = {
        {"stop", [](Playback& p) { return p.stop(), p.paused(); }},
        {"pause", [](Playback& p) { return p.setPaused(true), p.paused(); }},
        {"play", [](Playback& p) { return p.play(0.1), !p.paused(); }},
        {"seek", [](Playback& p) { return p.seek(0.2), p.time() >= 0; }},
        {"speed", [](Playback& p) { return p.setSpeed(2), p.speed() == 2; }},
        {"detune", [](Playback& p) { return p.setDetune(100), p.detune() == 100; }},
        {"volume", [](Playback& p) { return p.setVolume(0.5), p.volume() == 0.5; }},
        {"loop", [](Playback& p) { return p.setLoop(false), !p.loop(); }},
    };
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        start();
        k().loadSound("hit", "./assets/hit.mp3");
        frames(2);
        std::vector<std::string> log;
        Playback playing = k().play("hit", {.loop = true});
        Playback paused = k().play("hit", {.paused = true});
        k().add({std::make_shared<LoopingSound>(k().play("hit", {.loop = true}), log)});
        platform.pullAudio(4096);
        engine.reset();
        EXPECT_EQ(log, (std::vector<std::string>{"stopped"}));
        for (Playback* p : {&playing, &paused}) {
            EXPECT_TRUE(op(*p));
            EXPECT_GT(p->duration(), 0);
        }
    }
}

// The device pulls on its own thread, as a sound card does, while a game plays, changes and
// replaces sounds still decoding, hides its window, and finally ends with the device pulling.
TEST_F(PlaybackEndEvents, AGameDrivesItsSoundsWhileTheDevicePullsOnItsOwnThread) {
    std::atomic<bool> done{false};
    std::atomic<long> pulls{0};
    std::thread device([&] {
        while (!done) {
            platform.pullAudio(256);
            ++pulls;
            std::this_thread::yield();
        }
    });
    for (const char* id : {"hit", "heal", "bgm"})
        k().loadSound(id, std::string("./assets/") + id + ".mp3");
    std::vector<Playback> handles;
    int ends = 0;
    for (int f = 0; f < 120; ++f) {
        if (f % 4 == 0) {
            const char* id = f % 8 ? "hit" : (f % 24 ? "heal" : "bgm");
            handles.push_back(k().play(id, {.loop = f % 12 == 0}));
            handles.back().onEnd([&] { ++ends; });
        }
        for (std::size_t i = 0; i < handles.size(); i += 2) {
            Playback& p = handles[i];
            switch ((f + i) % 5) {
            case 0:
                p.setSpeed(0.5 + f % 3);
                break;
            case 1:
                p.setPaused(!p.paused());
                break;
            case 2:
                p.seek(0.05);
                break;
            case 3:
                p.setVolume(0.5);
                break;
            case 4:
                p.stop(), p.play();
                break;
            }
        }
        if (f == 40) platform.setVisible(false);
        if (f == 50) platform.setVisible(true);
        if (f == 60) k().loadSound("hit", "./assets/recover.mp3");
        if (f == 80) k().volume(0.5);
        frame();
        // Lets the device run some mixes between frames.
        for (const long at = pulls; pulls < at + 2 && pulls > 0;)
            std::this_thread::yield();
    }
    EXPECT_GT(ends, 0);
    EXPECT_FALSE(k().hasError());
    engine.reset();
    done = true;
    device.join();
}

} // namespace
} // namespace mogu
