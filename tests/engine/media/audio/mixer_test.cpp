/*
 * Checks the mixer frame by frame without an audio device: a test starts voices, pulls interleaved
 * stereo and compares it with the samples of the source. Most sounds are mono ramps with no silent
 * frame, so a value tells which frame was played and a zero tells that nothing was. Mixing moves
 * both the clock and the voices on; voices that reach their end are collected afterwards with
 * takeEnded().
 */
#include "engine/media/audio/audio_test_util.h"
#include "engine/media/audio/mixer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace mogu {
namespace {

using test::pull;
using test::rampSound;

TEST(Mixer, GainIsVoiceGainTimesMasterOnBothChannels) {
    struct Case {
        float voice, master;
    };
    // A negative gain is not clamped: it inverts the samples. With 0.5 and 0.5 the first sample,
    // 0.01, comes out as 0.0025.
    for (Case c : {Case{1, 1}, Case{0.5f, 1}, Case{1, 0.25f}, Case{0.5f, 0.5f}, Case{-1, 1}}) {
        Mixer m;
        m.setMasterGain(c.master);
        auto s = rampSound(100);
        m.start({.sound = s, .gain = c.voice});
        const auto out = pull(m, 10);
        for (int i = 0; i < 10; ++i) {
            EXPECT_FLOAT_EQ(out[2 * i], s->samples[i] * c.voice * c.master) << i;
            EXPECT_FLOAT_EQ(out[2 * i + 1], out[2 * i]);
        }
    }
}

// A NaN gain would turn the silent samples of its voice, and the sum they join, into NaN.
TEST(Mixer, NonFiniteGainSilencesOnlyItsOwnVoice) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float other, master;
        bool heard; // the plain voice beside it
    };
    // A bad voice gain leaves the plain voice untouched, while a NaN master gain silences
    // everything.
    for (Case c : {Case{nan, 1, true}, Case{inf, 1, true}, Case{1, nan, false}}) {
        Mixer m;
        m.setMasterGain(c.master);
        auto plain = rampSound(100);
        auto quiet = std::make_shared<SoundData>();
        // Zeros matter here because infinity times zero is NaN, so an infinite gain would spoil
        // the sum even though the sound is silent.
        quiet->samples.assign(100, 0.0f);
        m.start({.sound = plain});
        m.start({.sound = quiet, .gain = c.other});
        const auto out = pull(m, 10);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(out[2 * i], c.heard ? plain->samples[i] : 0.0f) << i;
    }
}

TEST(Mixer, StereoKeepsChannelsApart) {
    auto s = std::make_shared<SoundData>();
    s->channels = 2;
    s->samples = {0.1f, -0.2f, 0.3f, -0.4f};
    Mixer m;
    m.start({.sound = s});
    const auto out = pull(m, 3);
    EXPECT_EQ(out, (std::vector<float>{0.1f, -0.2f, 0.3f, -0.4f, 0, 0}));
}

TEST(Mixer, OverlappingVoicesSum) {
    Mixer m;
    auto s = rampSound(50);
    m.start({.sound = s});
    pull(m, 20);
    m.start({.sound = s, .gain = 0.5f});
    const auto out = pull(m, 40);
    for (int i = 0; i < 40; ++i) {
        // The first voice is 20 frames ahead and runs out after i = 29. At i = 10 the sum is 0.62
        // + 0.5 * 0.22 = 0.73.
        const float first = i + 20 < 50 ? s->samples[i + 20] : 0.0f;
        EXPECT_FLOAT_EQ(out[2 * i], first + 0.5f * s->samples[i]) << i;
    }
}

TEST(Mixer, LoopWrapsWithoutAGap) {
    Mixer m;
    auto s = rampSound(100);
    // Offsets are in seconds, so this starts at frame 60; output frame 40 is the first to wrap
    // back to frame 0.
    m.start({.sound = s, .offset = 60.0 / kMixRate, .loop = true});
    const auto out = pull(m, 250);
    for (int i = 0; i < 250; ++i)
        ASSERT_FLOAT_EQ(out[2 * i], s->samples[(i + 60) % 100]) << i;
    std::vector<VoiceId> ended;
    m.takeEnded(ended);
    EXPECT_TRUE(ended.empty());
}

TEST(Mixer, RateScalesTheLengthHeardAndInterpolates) {
    struct Case {
        double rate;
        int heard;
    };
    for (Case c : {Case{1, 400}, Case{2, 200}, Case{0.5, 800}, Case{4, 100}}) {
        Mixer m;
        auto s = rampSound(400);
        const VoiceId id = m.start({.sound = s, .rate = c.rate});
        const auto out = pull(m, 1000);
        // No ramp frame is zero, so the first zero on the left channel marks the end of the sound.
        int heard = 0;
        while (heard < 1000 && out[2 * heard] != 0)
            ++heard;
        EXPECT_EQ(heard, c.heard) << c.rate;
        for (int i = heard; i < 1000; ++i)
            ASSERT_EQ(out[2 * i], 0.0f) << c.rate;
        // Between two source frames the output lies on the line joining them.
        const double pos = 51 * c.rate;
        // At rate 0.5 the position is 25.5, halfway between 0.065 and 0.0675, giving 0.06625. At
        // the whole-number rates it falls exactly on a frame.
        const auto a = static_cast<size_t>(pos);
        const double expected =
            s->samples[a] + (s->samples[a + 1] - s->samples[a]) * (pos - static_cast<double>(a));
        EXPECT_NEAR(out[2 * 51], expected, 1e-6) << c.rate;
        std::vector<VoiceId> ended;
        m.takeEnded(ended);
        EXPECT_EQ(ended, std::vector<VoiceId>{id});
    }
}

TEST(Mixer, EndIsReportedOnceAndStoppedVoicesReportNothing) {
    Mixer m;
    auto s = rampSound(30);
    const VoiceId natural = m.start({.sound = s});
    const VoiceId stopped = m.start({.sound = s});
    pull(m, 10);
    m.stop(stopped);
    EXPECT_FALSE(m.playing(stopped));
    pull(m, 64);
    std::vector<VoiceId> ended;
    m.takeEnded(ended);
    EXPECT_EQ(ended, std::vector<VoiceId>{natural});
    // The vector still holds the first id, so finding it empty shows that takeEnded() replaces the
    // contents rather than appending to them.
    m.takeEnded(ended);
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(m.activeVoices(), 0);
    // The slot is reused under a new id; the old one names nothing.
    const VoiceId next = m.start({.sound = s});
    EXPECT_NE(next, natural);
    EXPECT_NE(next, stopped);
    // Stopping an id whose voice has already ended must not reach the voice that now uses its
    // slot.
    m.stop(natural);
    EXPECT_TRUE(m.playing(next));
}

TEST(Mixer, SuspendFreezesTheClockAndSilences) {
    Mixer m;
    auto s = rampSound(1000);
    m.start({.sound = s});
    pull(m, 100);
    EXPECT_EQ(m.frame(), 100);
    EXPECT_DOUBLE_EQ(m.currentTime(), 100.0 / kMixRate);
    m.setSuspended(true);
    const auto silent = pull(m, 300);
    for (float v : silent)
        ASSERT_EQ(v, 0.0f);
    // Frames pulled while suspended are not counted, so the voice resumes at the frame it had
    // reached.
    EXPECT_EQ(m.frame(), 100);
    m.setSuspended(false);
    const auto out = pull(m, 1);
    EXPECT_FLOAT_EQ(out[0], s->samples[100]);
    EXPECT_EQ(m.frame(), 101);
}

TEST(Mixer, StartSkipsFramesMixedSinceTheCallerReadTheClock) {
    Mixer m;
    auto s = rampSound(1000);
    const int64_t asked = m.frame();
    pull(m, 7);
    // Seven frames went by since the clock was read, and at rate 2 they cover 14 source frames, so
    // playing begins at samples[14].
    m.start({.sound = s, .offset = 0, .rate = 2, .atFrame = asked});
    EXPECT_FLOAT_EQ(pull(m, 1)[0], s->samples[14]);
}

TEST(Mixer, RunsOutOfVoicesQuietly) {
    Mixer m;
    auto s = rampSound(10);
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        ASSERT_NE(m.start({.sound = s}), 0u);
    // An id of 0 means no voice was given; the voices already playing keep theirs.
    EXPECT_EQ(m.start({.sound = s}), 0u);
    EXPECT_EQ(m.activeVoices(), Mixer::kMaxVoices);
}

} // namespace
} // namespace mogu
