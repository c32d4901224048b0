#include "asset_fixture.h"
#include "engine/media/assets/builtin_pictures.h"
#include "engine/media/assets/data_url.h"

namespace mogu::test {
namespace {

// A picture large enough to be decoded in bands: `visible` x `visible` texels of changing
// colours (opaque or not) at (20, 30) on transparency, or the whole picture when `visible`
// is 0.
ImageData largePicture(int visible, bool opaque) {
    ImageData img;
    img.width = 1100;
    img.height = 530;
    img.data.assign(std::size_t(img.width) * img.height * 4, 0);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const bool in =
                visible == 0 || (x >= 20 && x < 20 + visible && y >= 30 && y < 30 + visible);
            if (!in) continue;
            uint8_t* p = img.data.data() + (std::size_t(y) * img.width + x) * 4;
            p[0] = uint8_t(x * 7 + y);
            p[1] = uint8_t(y * 3);
            p[2] = uint8_t(x ^ y);
            p[3] = opaque ? 255 : uint8_t(1 + (x + y) % 254);
        }
    return img;
}

// Two stores on one context: pictures from URLs (decoded in bands) and the same pictures
// already decoded (packed whole), so each sheet can be compared with its twin.
class BandedPictureTest : public AssetStoreTest {
  protected:
    AssetStore whole{platform, [this] { return &gfx.ctx(); }};

    void settleBoth() {
        settle();
        whole.waitIdle();
        whole.pump();
    }
};

TEST_F(BandedPictureTest, LargePicturesPackAsTheWholeDecodedPictureWould) {
    static_assert(std::size_t(1100) * 530 * 4 > AssetStore::kBandedBytes);
    // Opaque, transparent around a small visible part, translucent throughout.
    const ImageData pictures[] = {largePicture(0, true), largePicture(100, false),
                                  largePicture(0, false)};
    LoadSpriteOpt sheet;
    sheet.sliceX = 2;
    for (int i = 0; i < 3; ++i) {
        const std::string id = "p" + std::to_string(i);
        store.loadSprite(id, pngDataURL(pictures[i]), sheet);
        whole.loadSprite(id, decodePng(encodePng(pictures[i])), sheet);
        // A small one after each, placed after it.
        store.loadSprite(id + "s", pngDataURL(solidImage(30, 20, 1, 2, 3)));
        whole.loadSprite(id + "s", solidImage(30, 20, 1, 2, 3));
        settleBoth();
    }
    ASSERT_EQ(store.packer().textures().size(), whole.packer().textures().size());
    for (std::size_t i = 0; i < store.packer().textures().size(); ++i) {
        Texture& a = *store.packer().textures()[i];
        Texture& b = *whole.packer().textures()[i];
        EXPECT_EQ(a.storageRows(), b.storageRows());
        EXPECT_EQ(readTexture(gfx.ctx(), a), readTexture(gfx.ctx(), b)) << "sheet " << i;
    }
    for (const char* id : {"p0", "p1", "p2", "p0s", "p1s", "p2s"}) {
        const SpriteData& a = *store.getSprite(id)->data();
        const SpriteData& b = *whole.getSprite(id)->data();
        ASSERT_EQ(a.frames.size(), b.frames.size()) << id;
        for (std::size_t f = 0; f < a.frames.size(); ++f) {
            const Quad& q = a.frames[f];
            EXPECT_EQ(q.x, b.frames[f].x) << id;
            EXPECT_EQ(q.y, b.frames[f].y) << id;
            EXPECT_EQ(q.w, b.frames[f].w) << id;
            // What drawing skips or trims follows from the whole picture's pixels.
            EXPECT_EQ(a.tex->opaqueRegion(q.x, q.y, q.w, q.h),
                      b.tex->opaqueRegion(b.frames[f].x, b.frames[f].y, q.w, q.h))
                << id;
            auto va = a.tex->visiblePart(q.x, q.y, q.w, q.h);
            auto vb = b.tex->visiblePart(b.frames[f].x, b.frames[f].y, q.w, q.h);
            ASSERT_EQ(va.has_value(), vb.has_value()) << id;
            if (va) {
                EXPECT_EQ(va->x0, vb->x0);
                EXPECT_EQ(va->y0, vb->y0);
                EXPECT_EQ(va->x1, vb->x1);
                EXPECT_EQ(va->y1, vb->y1);
            }
        }
    }
    // The cases above reach both kinds of bookkeeping.
    const SpriteData& opaque = *store.getSprite("p0")->data();
    const Quad& q0 = opaque.frames[0];
    EXPECT_TRUE(opaque.tex->opaqueRegion(q0.x, q0.y, q0.w, q0.h));
    const SpriteData& trimmed = *store.getSprite("p1")->data();
    EXPECT_TRUE(trimmed.tex->visiblePart(trimmed.frames[0].x, trimmed.frames[0].y,
                                         trimmed.frames[0].w * 2, trimmed.frames[0].h));
}

TEST_F(BandedPictureTest, APictureDamagedPartWayLeavesTheSheetAsBefore) {
    std::vector<uint8_t> png = encodePng(largePicture(0, true));
    // Rows decode until the data breaks off.
    png.resize(png.size() * 2 / 3);
    const std::string url = "data:image/png;base64," + base64Encode(png);
    store.loadSprite("first", pngDataURL(solidImage(40, 40, 9, 9, 9)));
    settle();
    auto broken = store.loadSprite("broken", url);
    auto next = store.loadSprite("next", pngDataURL(solidImage(40, 40, 9, 9, 9)));
    settle();
    whole.loadSprite("first", solidImage(40, 40, 9, 9, 9));
    whole.loadSprite("next", solidImage(40, 40, 9, 9, 9));
    settleBoth();

    ASSERT_TRUE(broken->error());
    EXPECT_EQ(*broken->error(), "Failed to load image from \"" + url + "\"");
    // The next picture takes the place the damaged one had, on the same sheet.
    ASSERT_TRUE(next->data());
    EXPECT_EQ(next->data()->frames[0].x, whole.getSprite("next")->data()->frames[0].x);
    EXPECT_EQ(next->data()->frames[0].y, whole.getSprite("next")->data()->frames[0].y);
    ASSERT_EQ(store.packer().textures().size(), 1u);
    EXPECT_EQ(readTexture(gfx.ctx(), *store.packer().textures()[0]),
              readTexture(gfx.ctx(), *whole.packer().textures()[0]));
}

} // namespace
} // namespace mogu::test
