#include "engine/media/audio/audio_test_util.h"
#include "engine/media/audio/burp.h"
#include "engine/media/audio/mp3_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>

namespace mogu {
namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Long sounds too are held, not decoded by each voice as it plays.
constexpr std::size_t kHoldAll = std::numeric_limits<std::size_t>::max();

std::vector<uint8_t> gameSound(const std::string& name) {
    return readFile(std::string(MOGU_SOURCE_DIR "/assets/") + name + ".mp3");
}

// Whether 16-bit samples (full scale 32768) are the float ones rounded: each within one step,
// those past full scale clipped to it.
::testing::AssertionResult sixteenBitsOf(const std::vector<float>& floats, const int16_t* ints) {
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const double want = std::clamp(double(floats[i]), -1.0, 32767.0 / 32768);
        if (std::abs(ints[i] / 32768.0 - want) > 1.0 / 32768)
            return ::testing::AssertionFailure()
                   << "sample " << i << ": " << ints[i] << " for " << floats[i];
    }
    return ::testing::AssertionSuccess();
}

// Once decoded, a streamed sound holds what decoding the file whole gives, in 16 bits.
TEST(Mp3Stream, StreamedSoundIsTheWholeDecodingInSixteenBits) {
    for (const char* name : {"bgm", "moguHit", "heal"}) {
        const auto bytes = gameSound(name);
        ASSERT_FALSE(bytes.empty()) << name;
        const SoundData whole = decodeMp3(bytes);
        const SoundData streamed = openMp3(bytes, kHoldAll);
        ASSERT_TRUE(streamed.stream) << name;
        EXPECT_EQ(streamed.rate, whole.rate) << name;
        EXPECT_EQ(streamed.channels, whole.channels) << name;
        ASSERT_EQ(streamed.frames(), whole.frames()) << name;
        decodeRest(streamed);
        EXPECT_TRUE(sixteenBitsOf(whole.samples, streamed.stream->data())) << name;
    }
}

// The music, played from the moment it opens while the rest decodes on another thread,
// comes out whole: every frame in order, in 16-bit steps, then the end.
TEST(Mp3Stream, PlayingBeforeTheDecodingFinishesPlaysEverything) {
    const auto bytes = gameSound("bgm");
    const SoundData whole = decodeMp3(bytes);
    ASSERT_EQ(whole.channels, 2);
    auto streamed = std::make_shared<const SoundData>(openMp3(bytes, kHoldAll));
    ASSERT_TRUE(streamed->stream);
    Mixer mixer;
    const VoiceId voice = mixer.start({.sound = streamed});
    ASSERT_NE(voice, 0u);
    std::thread behind([streamed] { decodeRest(*streamed); });
    std::vector<float> out;
    const auto frames = static_cast<int>(whole.frames());
    for (int done = 0; done < frames + 1024; done += 1024) {
        const auto block = test::pull(mixer, 1024);
        out.insert(out.end(), block.begin(), block.end());
    }
    behind.join();
    EXPECT_FALSE(mixer.playing(voice));
    out.resize(whole.samples.size());
    std::vector<int16_t> steps(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float step = out[i] * 32768;
        ASSERT_EQ(step, std::round(step)) << "output sample " << i << " between 16-bit steps";
        steps[i] = static_cast<int16_t>(step);
    }
    EXPECT_TRUE(sixteenBitsOf(whole.samples, steps.data()));
    EXPECT_TRUE(std::equal(steps.begin(), steps.end(), streamed->stream->data()));
}

// What the stream cannot take (another rate, no audio at all) is decoded whole, with the
// whole decoding's result or failure.
TEST(Mp3Stream, OtherRatesAndBadBytesFallBackToTheWholeDecoding) {
    const auto other = readFile(MOGU_SOURCE_DIR "/tests/engine/media/audio/stereo_22050.mp3");
    const SoundData resampled = openMp3(other);
    EXPECT_FALSE(resampled.stream);
    EXPECT_EQ(resampled.rate, kMixRate);
    EXPECT_EQ(resampled.samples, decodeMp3(other).samples);

    const std::string page = "<!DOCTYPE html><html><body>not a sound</body></html>";
    const auto mp3 = burpMp3();
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>(page.begin(), page.end()), std::vector<uint8_t>{},
          std::vector<uint8_t>(mp3.begin(), mp3.begin() + 40)}) {
        std::string whole, streamed;
        try {
            decodeMp3(bytes);
        } catch (const std::runtime_error& e) {
            whole = e.what();
        }
        try {
            openMp3(bytes);
        } catch (const std::runtime_error& e) {
            streamed = e.what();
        }
        EXPECT_FALSE(whole.empty());
        EXPECT_EQ(streamed, whole);
    }
}

} // namespace
} // namespace mogu
