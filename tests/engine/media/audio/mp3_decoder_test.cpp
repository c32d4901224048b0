/*
 * Decodes MP3 files from the source tree and the built-in sound, then checks rate, channel count,
 * length and loudness. Loudness is measured as the root mean square of one channel, which tells
 * real audio from silence without comparing exact samples. Input that holds no audio has to fail
 * with a readable message.
 */
#include "engine/media/audio/burp.h"
#include "engine/media/audio/mp3_decoder.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>
#include <string>

namespace mogu {
namespace {

// A file that cannot be opened gives an empty vector rather than an error, so callers check for
// that before decoding.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Samples are interleaved, so the channel must be below s.channels; the sum is divided by frames,
// not by samples.
double rms(const SoundData& s, int channel) {
    double sum = 0;
    for (size_t i = 0; i < s.frames(); ++i)
        sum += std::pow(s.samples[i * s.channels + channel], 2);
    return std::sqrt(sum / static_cast<double>(s.frames()));
}

// Half a second at 22050 Hz: a loud 440 Hz tone on the left, a quiet one on the right.
TEST(Mp3Decoder, StereoFileIsBroughtToTheMixRate) {
    const auto bytes = readFile(MOGU_SOURCE_DIR "/tests/engine/media/audio/stereo_22050.mp3");
    ASSERT_FALSE(bytes.empty());
    const SoundData s = decodeMp3(bytes);
    EXPECT_EQ(s.rate, kMixRate);
    EXPECT_EQ(s.channels, 2);
    EXPECT_EQ(s.frames(), 22050u); // 11025 frames at half the rate
    const double left = rms(s, 0);
    const double right = rms(s, 1);
    // A sine's root mean square is its amplitude over the square root of 2: about 0.424 for 0.6
    // and 0.071 for 0.1. The tolerances are narrow enough that swapped channels would fail.
    EXPECT_NEAR(left, 0.6 / std::sqrt(2.0), 0.05);
    EXPECT_NEAR(right, 0.1 / std::sqrt(2.0), 0.03);
}

// The game's music is joint stereo, the spell hit mono; every sound comes out at the mix rate.
TEST(Mp3Decoder, GameSoundsDecode) {
    struct Case {
        const char* name;
        int channels; // 0: any
    };
    for (Case c : {Case{"bgm", 2}, Case{"moguHit", 1}, Case{"heal", 0}, Case{"recover", 0},
                   Case{"hit", 0}, Case{"failed", 0}}) {
        const auto bytes = readFile(std::string(MOGU_SOURCE_DIR "/assets/") + c.name + ".mp3");
        ASSERT_FALSE(bytes.empty()) << c.name;
        const SoundData s = decodeMp3(bytes);
        EXPECT_EQ(s.rate, kMixRate) << c.name;
        if (c.channels != 0) {
            EXPECT_EQ(s.channels, c.channels) << c.name;
        }
        EXPECT_GT(s.duration(), 0.2) << c.name;
        EXPECT_GT(rms(s, 0), 0.01) << c.name;
    }
}

TEST(Mp3Decoder, BuiltInSoundIsMonoAtTheMixRate) {
    const SoundData s = decodeMp3(burpMp3());
    EXPECT_EQ(s.rate, kMixRate);
    EXPECT_EQ(s.channels, 1);
    EXPECT_EQ(s.frames(), 16758u); // 0.38 s, encoder padding trimmed
    EXPECT_GT(rms(s, 0), 0.05);
}

TEST(Mp3Decoder, BytesWithoutAudioFailWithAMessage) {
    const std::string page = "<!DOCTYPE html><html><body>not a sound</body></html>";
    const auto mp3 = burpMp3();
    // The inputs are a web page, no bytes at all, and an MP3 cut off after 40 bytes.
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>(page.begin(), page.end()), std::vector<uint8_t>{},
          std::vector<uint8_t>(mp3.begin(), mp3.begin() + 40)}) {
        try {
            decodeMp3(bytes);
            // Unlike FAIL(), this does not leave the test, so the remaining inputs are still
            // tried.
            ADD_FAILURE() << "decoded " << bytes.size() << " bytes";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Unable to decode audio data"), std::string::npos)
                << e.what();
        }
    }
}

} // namespace
} // namespace mogu
