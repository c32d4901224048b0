/*
 * Drives an asset store on a real offscreen graphics context, from the load call to the settled
 * asset. Valid pixels that are already decoded are packed during the call, so those tests read
 * data() at once. URLs, sound bytes and font bytes go through background work, and their assets
 * settle only in settle(), which waits for that work and then pumps its results. Pixels that are
 * refused also report their error at the pump. Several expectations are positions on the shared
 * sheet, so the order of loads within a test matters.
 */
#include "asset_fixture.h"
#include "engine/media/assets/builtin_pictures.h"
#include "engine/media/assets/data_url.h"
#include "engine/media/audio/burp.h"

namespace mogu::test {
namespace {

const std::string kMissing = "./assets/nothing-here.png";

TEST_F(AssetStoreTest, MonsterSheetGivesFifteenFramesRowByRow) {
    const ImageData sheet = decodePng(readSourceFile("assets/moguSpriteSheet.png"));
    ASSERT_EQ(sheet.width, 1770);
    ASSERT_EQ(sheet.height, 888);
    auto a = store.loadSprite("mogu", sheet, {.sliceX = 5, .sliceY = 3});
    ASSERT_TRUE(a->loaded());
    const SpriteData& d = *a->data();
    ASSERT_EQ(d.frames.size(), 15u);
    const Quad& f0 = d.frames[0];
    EXPECT_DOUBLE_EQ(d.width(), 354);
    EXPECT_DOUBLE_EQ(d.height(), 296);
    // Frames are numbered row by row, five to a row: 4 ends the first row, 5 starts the second and
    // 14 lies in the third. Each is 1770 / 5 = 354 wide and 888 / 3 = 296 high.
    EXPECT_DOUBLE_EQ(d.frames[4].x, f0.x + 4 * f0.w);
    EXPECT_DOUBLE_EQ(d.frames[4].y, f0.y);
    EXPECT_DOUBLE_EQ(d.frames[5].x, f0.x);
    EXPECT_DOUBLE_EQ(d.frames[5].y, f0.y + f0.h);
    EXPECT_DOUBLE_EQ(d.frames[14].y, f0.y + 2 * f0.h);
}

TEST_F(AssetStoreTest, ExplicitFramesAreTakenInsideThePackedPicture) {
    store.loadSprite(std::nullopt, solidImage(2048, 10, 0, 0, 0)); // fills the first row
    LoadSpriteOpt opt;
    opt.frames = std::vector<Quad>{{0.5, 0, 0.5, 1}};
    const SpriteData d = *store.loadSprite("half", solidImage(64, 32, 1, 2, 3), opt)->data();
    ASSERT_EQ(d.frames.size(), 1u);
    // The given frame is a fraction of its own picture, while the stored one is a fraction of the
    // 2048 wide sheet. The picture lands at (0, 10), below the full first row, so x is 0.5 * 64 =
    // 32, y stays 10, and the size is 32 x 32 pixels.
    EXPECT_EQ(d.frames[0], (Quad{32.0 / 2048, 10.0 / 2048, 32.0 / 2048, 32.0 / 2048}));
}

// A sheet cut into no cells, or given no frames, would leave a sprite nothing to show.
TEST_F(AssetStoreTest, SlicingByZeroOrLessOrNoFramesKeepsWholeFrames) {
    struct Case {
        LoadSpriteOpt opt;
        std::size_t frames;
        double width, height; // of frame 0
    };
    // Each case cuts a 60 x 30 picture. A slice count of zero or less acts as 1, so -2 by 3 gives
    // three frames of 60 x 10, and an empty frame list acts as if no list had been given.
    const std::vector<Case> cases = {
        {{.sliceX = 0}, 1, 60, 30},
        {{.sliceX = 2, .sliceY = 0}, 2, 30, 30},
        {{.sliceX = -2, .sliceY = 3}, 3, 60, 10},
        {{.frames = std::vector<Quad>{}}, 1, 60, 30},
    };
    for (const Case& c : cases) {
        auto a = store.loadSprite(std::nullopt, solidImage(60, 30, 1, 2, 3), c.opt);
        ASSERT_TRUE(a->data());
        EXPECT_EQ(a->data()->frames.size(), c.frames);
        EXPECT_DOUBLE_EQ(a->data()->width(), c.width);
        EXPECT_DOUBLE_EQ(a->data()->height(), c.height);
    }
    // Pictures side by side are each cut the same way.
    const std::vector<ImageData> strip = {solidImage(20, 10, 1, 2, 3), solidImage(20, 10, 4, 5, 6)};
    // Each of the two pictures stays one whole cell, which makes two frames in one sprite.
    EXPECT_EQ(store.loadSprite(std::nullopt, strip, {.sliceX = 0})->data()->frames.size(), 2u);
}

TEST_F(AssetStoreTest, ProgressIsHalfWithNothingSettledAndOneAfterFailuresIncluded) {
    for (int i = 0; i < 23; ++i)
        store.loadSprite("pic" + std::to_string(i), kMissing);
    store.loadBuiltinPictures();
    for (int i = 0; i < 6; ++i)
        store.loadSound("snd" + std::to_string(i), "./assets/missing.mp3");
    store.loadFont("silverFont", "./assets/missing.ttf");
    // The 23 named pictures and the two built-in ones. Names do not use up generated ids, so the
    // built-in ones still get "0" and "1".
    EXPECT_EQ(store.sprites.size(), 25u);
    // Nothing has been delivered yet and still the figure is 0.5, so it is not a plain share of
    // the settled assets.
    EXPECT_EQ(store.loadProgress(), 0.5);
    settle();
    EXPECT_EQ(store.loadProgress(), 1);
    EXPECT_TRUE(store.getSprite("0")->data());
    EXPECT_TRUE(store.getSprite("pic0")->error());
}

TEST_F(AssetStoreTest, SettlementWaitsForThePumpNeverInsideTheCall) {
    bool called = false;
    auto a = store.loadSprite("b", pngDataURL(solidImage(8, 4, 9, 9, 9)));
    a->onLoad([&](const SpriteData&) { called = true; });
    // Waiting ends the background work but delivers nothing. The asset changes state and its
    // handlers run only inside pump(), so the caller decides when that happens.
    store.waitIdle();
    EXPECT_FALSE(a->loaded());
    EXPECT_FALSE(called);
    store.pump();
    EXPECT_TRUE(called);
    EXPECT_EQ(a->data()->width(), 8);
    EXPECT_EQ(a->data()->height(), 4);
}

TEST_F(AssetStoreTest, MissingPictureFailsLogsAndStillCompletesLoading) {
    auto a = store.loadSprite("gone", kMissing);
    settle();
    EXPECT_EQ(a->error(), "Failed to load image from \"" + kMissing + "\"");
    EXPECT_EQ(store.loadProgress(), 1);
    // A failed asset keeps its entry: looking it up returns the asset with its error and does not
    // throw.
    EXPECT_EQ(store.resolveSprite(std::string("gone")), a);
    // The asset has no error handler, so its failure goes to the platform's error output with the
    // "Unhandled error: " prefix.
    const auto& lines = platform.stderrLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Unhandled error: " + *a->error()),
              lines.end());
}

TEST_F(AssetStoreTest, UnknownSpriteIsNothingWhileLoadingAndAnErrorAfter) {
    auto pending = store.loadSprite("x", pngDataURL(solidImage(2, 2, 1, 1, 1)));
    // While anything is still loading, an unknown name gives null instead of an error, so callers
    // must be ready for null during that time.
    EXPECT_EQ(store.resolveSprite(std::string("nope")), nullptr);
    EXPECT_EQ(store.resolveSprite(std::string("x")), pending);
    settle();
    try {
        // Once everything has settled, the same lookup throws, and the message names the id.
        store.resolveSprite(std::string("nope"));
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Sprite not found: nope");
    }
    // Sprite data passed in place of a name comes back wrapped in an asset that is already loaded
    // and shares the same texture.
    auto wrapped = store.resolveSprite(*pending->data());
    EXPECT_TRUE(wrapped->loaded());
    EXPECT_EQ(wrapped->data()->tex, pending->data()->tex);
}

TEST_F(AssetStoreTest, ReRegisteringAnIdReplacesTheEntry) {
    auto first = store.loadSprite("same", solidImage(4, 4, 1, 1, 1));
    auto second = store.loadSprite("same", solidImage(6, 6, 1, 1, 1));
    EXPECT_EQ(store.getSprite("same"), second);
    EXPECT_EQ(store.sprites.size(), 1u);
    // Replacing the entry leaves the earlier asset intact for whoever still holds its pointer.
    EXPECT_EQ(first->data()->width(), 4);
}

TEST_F(AssetStoreTest, RootPrefixesUrlsButNeverDataUrls) {
    EXPECT_EQ(store.loadRoot(), "");
    // Called with a value, loadRoot sets the prefix and returns it; called without one, it only
    // reads it. The prefix is joined to the URL as it stands, so the slash has to be part of it.
    EXPECT_EQ(store.loadRoot("pack/"), "pack/");
    auto prefixed = store.loadSprite("p", "a.png");
    auto data = store.loadSprite("d", pngDataURL(solidImage(2, 2, 1, 1, 1)));
    auto sound = store.loadSound("s", "b.mp3");
    settle();
    EXPECT_EQ(prefixed->error(), "Failed to load image from \"pack/a.png\"");
    // With "pack/" put in front, the text would no longer be a data URL and this load would fail.
    EXPECT_TRUE(data->data());
    EXPECT_EQ(sound->error(), "Failed to fetch \"pack/b.mp3\"");
}

// A game pastes the output of the `base64` tool, wrapped at 76 columns, into its source.
TEST_F(AssetStoreTest, DataUrlsWrappedInLinesLoad) {
    auto wrapped = [](const std::vector<uint8_t>& bytes) {
        const std::string flat = base64Encode(bytes);
        std::string out;
        // substr stops at the end of the text, so the last line may be shorter than 76; it gets a
        // newline too.
        for (std::size_t i = 0; i < flat.size(); i += 76)
            out += flat.substr(i, 76) + "\n";
        return out;
    };
    auto sound = store.loadSound("hit", "data:audio/mpeg;base64," +
                                            wrapped(readSourceFile("assets/hit.mp3")));
    auto picture = store.loadSprite("pic", "data:image/png;base64," +
                                               wrapped(encodePng(solidImage(40, 30, 1, 2, 3))));
    settle();
    ASSERT_TRUE(sound->data()) << sound->error().value_or("");
    EXPECT_GT((*sound->data())->duration(), 0.5);
    ASSERT_TRUE(picture->data()) << picture->error().value_or("");
    EXPECT_EQ(picture->data()->width(), 40);
}

TEST_F(AssetStoreTest, TooLargePictureFailsItsAssetAfterTheCall) {
    auto a = store.loadSprite("big", solidImage(2049, 1, 0, 0, 0));
    // Decoded pixels that fit would be loaded by now. The failure is held back until the pump,
    // which leaves the caller time to add an error handler. The width is one pixel over the limit.
    EXPECT_FALSE(a->loaded());
    settle();
    EXPECT_EQ(a->error(), "Texture size (2049 x 1) exceeds limit (2048 x 2048)");
}

// Pixels made by hand, as a game draws its own: RGB bytes for RGBA, a size and no pixels, a
// negative size. Each fails its own asset; the next picture packs where it would have.
TEST_F(AssetStoreTest, PicturesWhosePixelsDoNotFitTheirSizeFailAndPackNothing) {
    struct Case {
        int width, height;
        std::size_t bytes;
        const char* error;
    };
    // A picture needs width * height * 4 bytes: 64 x 64 takes 16384, and three bytes per pixel
    // supply only 12288. The negative sizes have to be refused even though they come with no bytes
    // at all.
    const std::vector<Case> cases = {
        {64, 64, 64 * 64 * 3, "Invalid image data: 64 x 64 pixels in 12288 bytes"},
        {16, 8, 0, "Invalid image data: 16 x 8 pixels in 0 bytes"},
        {-8, 4, 0, "Invalid image data: -8 x 4 pixels in 0 bytes"},
        {8, -4, 0, "Invalid image data: 8 x -4 pixels in 0 bytes"},
    };
    const Quad first = store.loadSprite("first", solidImage(10, 10, 1, 2, 3))->data()->frames[0];
    std::vector<AssetPtr<SpriteData>> failed;
    for (const Case& c : cases) {
        ImageData image;
        image.width = c.width;
        image.height = c.height;
        image.data.assign(c.bytes, 200);
        // Every case is loaded twice, alone and as a list of one, so failed[i] belongs to cases[i
        // / 2].
        failed.push_back(store.loadSprite(std::nullopt, image));
        failed.push_back(store.loadSprite(std::nullopt, std::vector<ImageData>{image}));
    }
    const Quad next = store.loadSprite("next", solidImage(10, 10, 1, 2, 3))->data()->frames[0];
    // The next picture sits directly to the right of the first. Had a refused picture taken space
    // on the sheet, this one would be placed elsewhere.
    EXPECT_EQ(next, (Quad{first.x + first.w, first.y, first.w, first.h}));
    settle();
    for (std::size_t i = 0; i < failed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(failed[i]->data());
        EXPECT_EQ(failed[i]->error(), cases[i / 2].error);
    }
}

TEST_F(AssetStoreTest, SoundsDecodeFromBytesAndReportDecoderFailures) {
    const auto burp = burpMp3();
    auto good = store.loadSound("burp", std::vector<uint8_t>(burp.begin(), burp.end()));
    auto bad = store.loadSound("junk", std::vector<uint8_t>(100, 7));
    // With a handler added, this expected failure is not reported as unhandled.
    bad->onError([](const std::string&) {});
    settle();
    ASSERT_TRUE(good->data());
    EXPECT_GT((*good->data())->frames(), 1000u);
    EXPECT_TRUE(bad->error());
    EXPECT_EQ(store.resolveSound(std::string("burp")), good);
}

// A sound settles with only its start decoded; the loader threads finish it once loading is
// over, and a sound settling after that is finished without being asked.
TEST_F(AssetStoreTest, SoundsSettleEarlyAndDecodeTheRestAfterLoading) {
    auto sound = store.loadSound("heal", "/assets/heal.mp3");
    settle();
    ASSERT_TRUE(sound->data());
    // This refers to the sound held by the asset, not to a copy, so the check after the second
    // settle sees the remaining frames arrive in the same object.
    const SoundData& early = **sound->data();
    ASSERT_TRUE(early.stream);
    EXPECT_GT(early.frames(), 44100u * 9 / 10);
    // frames() already gives the full length while the stream has decoded only part of it, so code
    // that reads samples must not take frames() as the amount available.
    EXPECT_LT(early.stream->decodedFrames(), early.frames());
    // This queues the remaining decoding as background work, and the wait inside settle() covers
    // it.
    store.decodeRestInBackground();
    settle();
    EXPECT_EQ(early.stream->decodedFrames(), early.frames());

    auto late = store.loadSound("heal2", "/assets/heal.mp3");
    // The first settle delivers the sound, and the second waits for the decoding which that
    // delivery started.
    settle();
    settle(); // its delivery queued the rest
    ASSERT_TRUE(late->data());
    EXPECT_EQ((*late->data())->stream->decodedFrames(), (*late->data())->frames());
}

TEST_F(AssetStoreTest, FontsLoadWithOptionsAndReportTheirMessages) {
    const auto ttf = readSourceFile("assets/Silver.ttf");
    auto font = store.loadFont("silverFont", ttf);
    FontOptions tooBig;
    // One above the largest size allowed. The load call itself accepts it, and the asset carries
    // the error after settling.
    tooBig.size = 257;
    auto big = store.loadFont("big", ttf, tooBig);
    auto junk = store.loadFont("junk", std::vector<uint8_t>(64, 1));
    auto missing = store.loadFont("gone", "./assets/none.ttf");
    // resolveFont returns a variant: the asset while the font is still loading, the font data once
    // it is there. A name that is unknown after loading throws, as the end of this test checks.
    EXPECT_TRUE(
        std::holds_alternative<AssetPtr<FontData>>(store.resolveFont(std::string("silverFont"))));
    settle();
    ASSERT_TRUE(font->data());
    // Loaded without options, the font gets the default filter and size.
    EXPECT_EQ(font->data()->filter, "linear");
    EXPECT_EQ(font->data()->size, 64);
    EXPECT_EQ(big->error(), "Max font size: 256");
    ASSERT_TRUE(junk->error());
    // Bytes have no path, so the message uses a fixed label in its place. Only the start is
    // compared because the text after the colon comes from the cause of the failure.
    EXPECT_TRUE(junk->error()->starts_with("Failed to load font from \"[font bytes]\": "));
    ASSERT_TRUE(missing->error());
    EXPECT_TRUE(missing->error()->starts_with("Failed to load font from \"./assets/none.ttf\": "));
    EXPECT_TRUE(std::holds_alternative<FontData>(store.resolveFont(std::string("silverFont"))));
    EXPECT_THROW(store.resolveFont(std::string("nofont")), std::runtime_error);
}

TEST_F(AssetStoreTest, BuiltinPicturesAreTheFirstTwoGeneratedIds) {
    // Generated ids count up from "0" in load order, so these two get "0" and "1" only if no
    // unnamed sprite is loaded before them.
    store.loadBuiltinPictures();
    settle();
    for (const char* id : {"0", "1"}) {
        auto a = store.getSprite(id);
        ASSERT_TRUE(a && a->data()) << id;
        EXPECT_EQ(a->data()->width(), 231);
        EXPECT_EQ(a->data()->height(), 131);
    }
}

} // namespace
} // namespace mogu::test
