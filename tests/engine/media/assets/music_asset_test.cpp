#include "asset_fixture.h"

namespace mogu::test {
namespace {

// The music is never decoded whole: it settles holding no samples, and each voice decodes it
// as it plays.
TEST_F(AssetStoreTest, TheMusicIsDecodedAsItPlays) {
    auto music = store.loadSound("bgm", "/assets/bgm.mp3");
    settle();
    store.decodeRestInBackground();
    settle();
    ASSERT_TRUE(music->data());
    const SoundData& sound = **music->data();
    EXPECT_FALSE(sound.stream);
    EXPECT_TRUE(sound.samples.empty());
    ASSERT_TRUE(sound.source);
    EXPECT_GT(sound.frames(), 44100u * 30);
}

} // namespace
} // namespace mogu::test
