/*
 * Checks that one atlas picture and its table become separate named sprites, each with its own
 * frames and animations. The first test follows a good atlas from the pending load to the pixels
 * on screen; the second makes the picture or one table entry bad and expects the same message on
 * the atlas and on every sprite in it. Both build on the picture and table made by the two helpers
 * here.
 */
#include "engine/media/assets/picture_fixture.h"

namespace mogu::test {
namespace {

// 48 x 16: a red gem at the left, then a hero of two 16 x 16 frames, green and blue.
ImageData atlasPicture() {
    return picture(48, 16, [](int x, int) { return x < 16 ? kRed : x < 32 ? kGreen : kBlue; });
}

SpriteAtlasTable atlasTable() {
    SpriteAtlasTable t;
    t["gem"] = {.x = 0, .y = 0, .width = 16, .height = 16};
    t["hero"] = {.x = 16, .y = 0, .width = 32, .height = 16, .sliceX = 2};
    // Runs over frames 0 and 1, counted within the hero's own slices and not across the atlas, at
    // 8 frames per second.
    t["hero"].anims = {{"run", SpriteAnimRange{0, 1, 8, true, {}}}};
    return t;
}

using SpriteAtlasTest = PictureTest;

TEST_F(SpriteAtlasTest, EachEntryIsASpriteWithItsOwnFramesAndAnims) {
    serve("./assets/atlas.png", atlasPicture());
    auto atlas = k().loadSpriteAtlas("./assets/atlas.png", atlasTable());
    std::vector<std::string> loaded;
    atlas->onLoad([&](const SpriteAtlasData& d) {
        for (const auto& e : d)
            loaded.push_back(e.first);
    });
    // Both sprites wait for the one picture and count in the progress.
    ASSERT_TRUE(k().getSprite("gem"));
    // The sprite can be looked up by name at once, before its picture has arrived.
    EXPECT_FALSE(k().getSprite("hero")->loaded());
    EXPECT_LT(k().loadProgress(), 1);

    auto gem = k().add({sprite(std::string("gem")), pos(0, 0)});
    auto hero = k().add({sprite(std::string("hero")), pos(100, 0)});
    ASSERT_TRUE(finishLoading());
    EXPECT_EQ(loaded, (std::vector<std::string>{"gem", "hero"}));
    auto* g = gem->c<SpriteComp>("sprite");
    auto* h = hero->c<SpriteComp>("sprite");
    EXPECT_EQ(g->numFrames(), 1);
    EXPECT_EQ(h->numFrames(), 2);
    EXPECT_EQ(g->width, 16);
    EXPECT_EQ(h->width, 16);
    EXPECT_EQ(h->height, 16);
    // Both cut from one atlas sheet.
    EXPECT_EQ(g->data()->tex, h->data()->tex);

    EXPECT_EQ(pixel(8, 8), kRed);
    EXPECT_EQ(pixel(108, 8), kGreen);
    // The hero's frame covers x 100 to 115. Drawn unsliced, its blue half would begin at 116 and
    // show here.
    EXPECT_EQ(pixel(117, 8), kBlack);
    h->play("run");
    frame(125); // one step at 8 frames per second
    EXPECT_EQ(pixel(108, 8), kBlue);
    frame(125);
    EXPECT_EQ(pixel(108, 8), kGreen);
    EXPECT_EQ(pixel(8, 8), kRed);
}

TEST_F(SpriteAtlasTest, FailuresReachEverySpriteWithAClearMessage) {
    struct Case {
        std::string url;
        int x, y, w, h; // the rectangle of an entry "bad"
        std::string message;
    };
    // In turn: a picture that is not served, a rectangle that ends at 40 + 16 = 56 in a picture 48
    // wide, and a rectangle of zero width.
    const std::vector<Case> cases{
        {"./assets/nothing.png", 0, 0, 16, 16,
         R"(Failed to load image from "./assets/nothing.png")"},
        {"./assets/atlas.png", 40, 0, 16, 16,
         R"(Sprite atlas "./assets/atlas.png": the rectangle of "bad" (40, 0, 16 x 16) is not inside the 48 x 16 picture)"},
        {"./assets/atlas.png", 4, 4, 0, 8,
         R"(Sprite atlas "./assets/atlas.png": the rectangle of "bad" (4, 4, 0 x 8) is not inside the 48 x 16 picture)"},
    };
    for (const Case& c : cases) {
        start();
        // Lines logged so far, so that only this case's failures are counted below.
        const std::size_t logged = platform.stderrLines().size();
        serve("./assets/atlas.png", atlasPicture());
        serveNothing("./assets/nothing.png");
        SpriteAtlasTable table = atlasTable();
        // Adds a third entry beside the valid gem and hero, which must fail along with it.
        SpriteAtlasEntry& bad = table["bad"];
        bad.x = c.x;
        bad.y = c.y;
        bad.width = c.w;
        bad.height = c.h;
        auto atlas = k().loadSpriteAtlas(c.url, table);
        ASSERT_TRUE(finishLoading()) << c.url;
        EXPECT_EQ(atlas->error(), c.message);
        for (const char* name : {"bad", "gem", "hero"}) {
            auto s = k().getSprite(name);
            EXPECT_TRUE(s->loaded());
            EXPECT_EQ(s->error(), c.message) << name;
        }
        // Failed sprites count as settled, so progress still reaches 1.
        EXPECT_EQ(k().loadProgress(), 1);
        // Logged once for each sprite, not for the atlas as well.
        EXPECT_EQ(unhandled(logged), std::vector<std::string>(3, c.message));
    }
}

} // namespace
} // namespace mogu::test
