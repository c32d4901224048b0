/*
 * Loads one picture and hands it out as many named sprites. The posted job fetches the picture and
 * checks the table against its size, and the delivery it returns packs the picture once, cuts each
 * entry's frames from that one place and resolves the sprites before the atlas. A failure in
 * either half fails the whole set together.
 */
#include "engine/media/assets/sprite_atlas.h"

#include "engine/media/assets/asset_store.h"
#include "engine/media/assets/tex_packer.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace mogu {

void checkSpriteAtlas(const std::string& source, int pictureWidth, int pictureHeight,
                      const SpriteAtlasTable& table) {
    for (const auto& [name, e] : table) {
        // Touching the far edge is allowed: in a picture 64 wide, x = 48 with width 16 passes and
        // width 17 throws.
        const bool inside = e.width > 0 && e.height > 0 && e.x >= 0 && e.y >= 0 &&
                            e.x + e.width <= pictureWidth && e.y + e.height <= pictureHeight;
        if (!inside)
            throw std::runtime_error(
                "Sprite atlas \"" + source + "\": the rectangle of \"" + name + "\" (" +
                std::to_string(e.x) + ", " + std::to_string(e.y) + ", " + std::to_string(e.width) +
                " x " + std::to_string(e.height) + ") is not inside the " +
                std::to_string(pictureWidth) + " x " + std::to_string(pictureHeight) + " picture");
    }
}

SpriteAtlasData makeSpriteAtlas(TexPacker& packer, const ImageData& image,
                                const SpriteAtlasTable& table) {
    auto [tex, q] = packer.add(image);
    const double pw = image.width, ph = image.height;
    SpriteAtlasData out;
    for (const auto& [name, e] : table) {
        SpriteData d;
        d.tex = tex;
        // Pixels become a share of the picture, then of the sheet. A picture 256 wide at q.x =
        // 0.25 with q.w = 0.125 puts an entry at x = 64 at 0.25 + 64 / 256 * 0.125 = 0.28125.
        d.frames = slice(sliceCount(e.sliceX), sliceCount(e.sliceY), q.x + e.x / pw * q.w,
                         q.y + e.y / ph * q.h, e.width / pw * q.w, e.height / ph * q.h);
        d.anims = e.anims;
        d.slice9 = e.slice9;
        out.emplace(name, std::move(d));
    }
    return out;
}

AssetPtr<SpriteAtlasData> AssetStore::loadSpriteAtlas(const std::string& url,
                                                      SpriteAtlasTable table) {
    const std::string src = fixURL(url);
    // Each sprite logs its own failure; the atlas itself only when it has no sprites.
    UnhandledSink sink;
    if (table.empty()) sink = [this](const std::string& m) { logUnhandled(m); };
    auto atlas = std::make_shared<Asset<SpriteAtlasData>>(std::move(sink));
    std::vector<std::pair<std::string, AssetPtr<SpriteData>>> parts;
    for (const auto& entry : table)
        parts.emplace_back(entry.first, sprites.add(entry.first));
    // Holds the assets by pointer, so the job and its delivery reject the same ones the caller was
    // given.
    auto rejectAll = [atlas, parts](const std::string& message) {
        for (const auto& part : parts)
            part.second->reject(message);
        atlas->reject(message);
    };
    auto failure = [](const std::string& what) { return what; };
    postWork(
        rejectAll, failure,
        [this, src, table = std::move(table), atlas, parts, rejectAll]() -> LoadQueue::Delivery {
            LoadQueue::Hold held;
            ImageData image = fetchImage(src, &held);
            // Checked before the delivery exists, so a bad table claims no place on a sheet.
            checkSpriteAtlas(src, image.width, image.height, table);
            return [this, image = std::move(image), held, table, atlas, parts, rejectAll] {
                SpriteAtlasData data;
                try {
                    data = makeSpriteAtlas(packer(), image, table);
                } catch (const std::exception& e) {
                    rejectAll(e.what());
                    return;
                }
                // The names in parts and data come from the same table, so at() finds each one.
                // This has to run before data is moved into the atlas below.
                for (const auto& [name, asset] : parts)
                    asset->resolve(data.at(name));
                atlas->resolve(std::move(data));
            };
        });
    return atlas;
}

} // namespace mogu
