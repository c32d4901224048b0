/*
 * Plays sounds through an AudioState and checks what its mixer puts out, with the test standing in
 * for the audio device. Each pull advances the clock by that many frames and returns interleaved
 * stereo, so frame n's left sample is at 2 * n. End callbacks run from pump(), which has to follow
 * the pull that reaches the end.
 */
#include "engine/media/audio/audio_state.h"
#include "engine/media/audio/audio_test_util.h"
#include "engine/media/audio/burp.h"

#include <gtest/gtest.h>
#include <string>

namespace mogu {
namespace {

using test::pull;
using test::rampSound;

TEST(AudioState, BuiltInSoundIsDecodedAtStartUp) {
    AudioState audio;
    const auto& s = audio.burpSound();
    ASSERT_NE(s, nullptr);
    EXPECT_GT(s->frames(), 1000u);
    EXPECT_EQ(s->rate, kMixRate);
    Playback p = audio.burp({.volume = 2});
    EXPECT_DOUBLE_EQ(p.duration(), s->duration());
    const auto out = pull(audio.context().mixer(), 2000);
    // The sound is mono, so frame 1500 is samples[1500]; a volume of 2 doubles it without being
    // capped at 1.
    EXPECT_FLOAT_EQ(out[2 * 1500], 2 * s->samples[1500]);
}

TEST(AudioState, BrokenBuiltInSoundIsLoggedAndSilent) {
    std::vector<std::string> lines;
    const std::string junk = "not an mp3";
    const auto s = loadBurp({reinterpret_cast<const uint8_t*>(junk.data()), junk.size()},
                            [&](std::string_view line) { lines.emplace_back(line); });
    ASSERT_EQ(lines.size(), 1u);
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(lines[0].rfind("Failed to load burp: Unable to decode audio data", 0), 0u)
        << lines[0];
    EXPECT_EQ(s->frames(), 1u);
    EXPECT_EQ(s->channels, 1);
    EXPECT_EQ(s->rate, 44100);
    EXPECT_EQ(s->samples[0], 0.0f);
}

TEST(AudioState, MasterVolumeScalesEveryPlayback) {
    AudioState audio;
    EXPECT_DOUBLE_EQ(audio.volume(), 1);
    EXPECT_DOUBLE_EQ(audio.volume(0.25), 0.25);
    EXPECT_DOUBLE_EQ(audio.volume(), 0.25);
    auto s = rampSound(100);
    audio.play(s);
    audio.play(s, {.volume = 0.5});
    const auto out = pull(audio.context().mixer(), 1);
    // Both voices are at frame 0, so the first output is 0.25 * (1 + 0.5) * 0.01 = 0.00375.
    EXPECT_FLOAT_EQ(out[0], 0.25f * 1.5f * s->samples[0]);
}

TEST(AudioState, DeferredSoundStartsFromTheBeginningWhenReady) {
    AudioState audio;
    SoundReady ready;
    int ends = 0;
    Playback p = audio.play([&](SoundReady r) { ready = std::move(r); });
    p.onEnd([&] { ++ends; });
    // Had this seek been kept for later, the first sample heard below would not be samples[0].
    p.seek(0.001); // nothing to seek in yet
    EXPECT_DOUBLE_EQ(p.duration(), 0);
    auto s = rampSound(441);
    // These 500 frames outlast the 441-frame sound, yet time passing before the sound arrives must
    // not count as played.
    pull(audio.context().mixer(), 500);
    ASSERT_TRUE(ready);
    ready(s);
    EXPECT_DOUBLE_EQ(p.duration(), 0.01);
    EXPECT_FLOAT_EQ(pull(audio.context().mixer(), 1)[0], s->samples[0]);
    pull(audio.context().mixer(), 500);
    audio.pump();
    EXPECT_EQ(ends, 1);
}

TEST(AudioState, SoundThatNeverArrivesLeavesAnInertHandle) {
    AudioState audio;
    Playback p = audio.play([](SoundReady) {}, {.loop = true});
    p.play(0);
    EXPECT_DOUBLE_EQ(p.time(), 0);
    EXPECT_EQ(audio.context().mixer().activeVoices(), 0);
    EXPECT_EQ(pull(audio.context().mixer(), 10)[0], 0.0f);
}

TEST(AudioState, SuspendAndResumeReachTheContext) {
    AudioState audio;
    auto s = rampSound(1000);
    Playback p = audio.play(s);
    pull(audio.context().mixer(), 100);
    audio.suspend();
    EXPECT_EQ(pull(audio.context().mixer(), 100)[0], 0.0f);
    // The 100 frames pulled while suspended leave the position where it was.
    EXPECT_DOUBLE_EQ(p.time(), 100.0 / kMixRate);
    audio.resume();
    EXPECT_FLOAT_EQ(pull(audio.context().mixer(), 1)[0], s->samples[100]);
}

} // namespace
} // namespace mogu
