#include "engine/media/audio/audio_context.h"
#include "engine/media/audio/audio_test_util.h"
#include "engine/media/audio/playback.h"
#include "support/engine_fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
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

} // namespace
} // namespace mogu
