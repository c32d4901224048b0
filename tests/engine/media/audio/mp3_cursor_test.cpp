#include "engine/media/audio/audio_test_util.h"
#include "engine/media/audio/mp3_decoder.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <string>

namespace mogu {
namespace {

std::vector<uint8_t> gameSound(const std::string& name) {
    std::ifstream in(std::string(MOGU_SOURCE_DIR "/assets/") + name + ".mp3", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

constexpr std::size_t kHoldAll = std::numeric_limits<std::size_t>::max();

// The music held whole in 16 bits (what it was before), and as the game opens it now.
class Mp3Cursors : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const auto bytes = gameSound("bgm");
        held_ = new std::shared_ptr<const SoundData>(
            std::make_shared<const SoundData>(openMp3(bytes, kHoldAll)));
        decodeRest(**held_);
        played_ =
            new std::shared_ptr<const SoundData>(std::make_shared<const SoundData>(openMp3(bytes)));
    }
    static void TearDownTestSuite() {
        delete held_;
        delete played_;
    }
    static const std::shared_ptr<const SoundData>& held() { return *held_; }
    static const std::shared_ptr<const SoundData>& played() { return *played_; }

  private:
    static inline std::shared_ptr<const SoundData>* held_ = nullptr;
    static inline std::shared_ptr<const SoundData>* played_ = nullptr;
};

// The long sound holds no samples: each voice decodes it as it plays.
TEST_F(Mp3Cursors, TheMusicHoldsNoSamples) {
    ASSERT_TRUE(held()->stream);
    EXPECT_FALSE(held()->source);
    ASSERT_TRUE(played()->source);
    EXPECT_FALSE(played()->stream);
    EXPECT_TRUE(played()->samples.empty());
    EXPECT_EQ(played()->frames(), held()->frames());
    EXPECT_GT(played()->frames(), 44100u * 30);
    EXPECT_EQ(played()->channels, held()->channels);
    EXPECT_EQ(played()->rate, held()->rate);
}

// A cursor gives every frame the whole decoding gives, in any order: forwards, back to the
// start, back into the middle, far ahead, the last frame beside the first.
TEST_F(Mp3Cursors, FramesInAnyOrderAreTheWholeDecodings) {
    const std::size_t n = held()->frames();
    const int16_t* whole = held()->stream->data();
    auto cursor = played()->source->cursor();
    const std::size_t order[] = {0,     1,         4095,      4096,  4097, 100000, 2,
                                 99999, n / 2,     n / 2 - 1, n - 1, 0,    n - 1,  n - 2,
                                 0,     n / 3 + 7, 5,         n - 1, 1};
    for (const std::size_t i : order) {
        const int16_t* f = cursor->frame(i);
        ASSERT_EQ(f[0], whole[2 * i]) << "frame " << i;
        ASSERT_EQ(f[1], whole[2 * i + 1]) << "frame " << i;
    }
    // And all of them in order, twice over.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            const int16_t* f = cursor->frame(i);
            ASSERT_TRUE(f[0] == whole[2 * i] && f[1] == whole[2 * i + 1]) << "frame " << i;
        }
}

struct Play {
    const char* name;
    double offset; // seconds
    double rate;
    bool loop;
    double lengths; // how much to pull, in lengths of the sound
};

class Mp3CursorPlay : public Mp3Cursors, public ::testing::WithParamInterface<Play> {};

// Through the mixer, the sound decoded as it plays comes out sample for sample as the sound
// held whole: to its end, looping, from an offset, at other rates across the loop's seam.
TEST_P(Mp3CursorPlay, MixesAsTheWholeDecoding) {
    const Play& p = GetParam();
    Mixer wholeMix, playedMix;
    const VoiceId va = wholeMix.start(
        {.sound = held(), .offset = p.offset, .rate = p.rate, .gain = 0.8f, .loop = p.loop});
    const VoiceId vb = playedMix.start(
        {.sound = played(), .offset = p.offset, .rate = p.rate, .gain = 0.8f, .loop = p.loop});
    ASSERT_NE(va, 0u);
    ASSERT_NE(vb, 0u);
    const auto frames = static_cast<long>(p.lengths * static_cast<double>(held()->frames()));
    for (long done = 0; done < frames; done += 1024) {
        const auto want = test::pull(wholeMix, 1024);
        const auto got = test::pull(playedMix, 1024);
        ASSERT_EQ(got, want) << "block at output frame " << done;
    }
    EXPECT_EQ(playedMix.playing(vb), wholeMix.playing(va));
    EXPECT_EQ(playedMix.playing(vb), p.loop);
}

INSTANTIATE_TEST_SUITE_P(Plays, Mp3CursorPlay,
                         ::testing::Values(Play{"ToTheEnd", 0, 1, false, 1.01},
                                           Play{"Looping", 0, 1, true, 2.3},
                                           Play{"FromTheMiddle", 12.34, 1, false, 0.7},
                                           Play{"FromNearTheEndLooping", 32.0, 1, true, 1.2},
                                           Play{"SlowerLooping", 0, 0.75, true, 1.6},
                                           Play{"FasterLooping", 3.0, 1.5, true, 2.1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Voices of the same sound each keep their own place; a voice stopped and started again
// starts over; voices ended and collected free their cursors, and new ones play as before.
TEST_F(Mp3Cursors, VoicesKeepTheirOwnPlaceAndStartOver) {
    Mixer wholeMix, playedMix;
    auto both = [&](double offset, float gain, bool loop) {
        return std::pair{
            wholeMix.start({.sound = held(), .offset = offset, .gain = gain, .loop = loop}),
            playedMix.start({.sound = played(), .offset = offset, .gain = gain, .loop = loop})};
    };
    auto compare = [&](int blocks) {
        for (int i = 0; i < blocks; ++i)
            ASSERT_EQ(test::pull(playedMix, 1024), test::pull(wholeMix, 1024)) << "block " << i;
    };
    const auto first = both(0, 0.5f, false);
    const auto second = both(20, 0.25f, true);
    compare(300);
    wholeMix.stop(first.first);
    playedMix.stop(first.second);
    compare(10);
    both(0, 0.5f, false);
    compare(400); // the second voice loops meanwhile
    wholeMix.setRate(second.first, 1.25);
    playedMix.setRate(second.second, 1.25);
    compare(1500); // the restarted voice ends
    std::vector<VoiceId> endedWhole, endedPlayed;
    wholeMix.takeEnded(endedWhole);
    playedMix.takeEnded(endedPlayed);
    EXPECT_EQ(endedPlayed.size(), 1u);
    EXPECT_EQ(endedPlayed.size(), endedWhole.size());
    EXPECT_EQ(playedMix.activeVoices(), 1);
    both(31.5, 1.0f, false);
    compare(100);
}

} // namespace
} // namespace mogu
