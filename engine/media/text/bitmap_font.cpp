/*
 * Turns a picture of equal cells into a font that maps characters to their cells. Loading has two
 * steps: the first fetches the picture and checks its size, the second packs it into a texture and
 * settles the asset. The check has to come first, since the cutting divides by the cell size and
 * counts on a cell for each listed character.
 */
#include "engine/media/text/bitmap_font.h"

#include "engine/media/assets/asset_store.h"
#include "engine/media/assets/tex_packer.h"
#include "engine/media/text/char_split.h"

#include <stdexcept>
#include <utility>

namespace mogu {

namespace {
std::string size(int w, int h) {
    return std::to_string(w) + " x " + std::to_string(h);
}
} // namespace

void checkBitmapFontPicture(const std::string& source, int pictureWidth, int pictureHeight,
                            int cellWidth, int cellHeight, const std::string& chars) {
    const std::string name = "Bitmap font \"" + source + "\": ";
    if (cellWidth <= 0 || cellHeight <= 0)
        throw std::runtime_error(name + "the cell size " + size(cellWidth, cellHeight) +
                                 " is not positive");
    // Reached only with positive cell sizes, as a remainder by zero is undefined. A picture 100
    // wide with cells of 16 leaves 4 over and is refused.
    if (pictureWidth % cellWidth != 0 || pictureHeight % cellHeight != 0)
        throw std::runtime_error(name + "the picture's size " + size(pictureWidth, pictureHeight) +
                                 " is not a multiple of the cell size " +
                                 size(cellWidth, cellHeight));
    const std::size_t cells =
        static_cast<std::size_t>(pictureWidth / cellWidth) * (pictureHeight / cellHeight);
    const std::size_t needed = splitChars(chars).size();
    // Spare cells are fine: 96 x 64 in cells of 8 x 16 makes 48, enough for 40 characters.
    if (cells < needed)
        throw std::runtime_error(name + "the picture has " + std::to_string(cells) + " cells for " +
                                 std::to_string(needed) + " characters");
}

BitmapFontData makeBitmapFont(TexPacker& packer, const ImageData& image, int cellWidth,
                              int cellHeight, const std::string& chars) {
    auto [tex, q] = packer.add(image);
    const int cols = image.width / cellWidth;
    // The cells are cut from the quad the packer returned, not from the whole texture, which may
    // hold other pictures.
    const std::vector<Quad> cells = slice(cols, image.height / cellHeight, q.x, q.y, q.w, q.h);
    auto glyphs = std::make_shared<std::unordered_map<std::string, Quad>>();
    std::size_t i = 0;
    for (const TextChar& c : splitChars(chars)) {
        // A character listed twice keeps its first cell.
        glyphs->emplace(c.ch, cells.at(i));
        // Advances for repeats too, so later characters stay in step with the picture: "aab" puts
        // "b" in the third cell.
        ++i;
    }
    BitmapFontData font;
    font.tex = tex;
    font.cellWidth = cellWidth;
    font.cellHeight = cellHeight;
    font.glyphs = std::move(glyphs);
    return font;
}

AssetPtr<BitmapFontData> AssetStore::loadBitmapFont(std::optional<std::string> id,
                                                    const std::string& url, int cellWidth,
                                                    int cellHeight, BitmapFontOpt opt) {
    auto asset = bitmapFonts.add(std::move(id));
    const std::string src = fixURL(url);
    auto failure = [](const std::string& what) { return what; };
    postLoad(
        asset, failure,
        [this, asset, src, cellWidth, cellHeight,
         chars = std::move(opt.chars)]() -> LoadQueue::Delivery {
            // Copied into the delivery below, so it lasts as long as that closure does.
            LoadQueue::Hold held;
            ImageData image = fetchImage(src, &held);
            checkBitmapFontPicture(src, image.width, image.height, cellWidth, cellHeight, chars);
            return [this, asset, image = std::move(image), held, cellWidth, cellHeight, chars] {
                std::optional<BitmapFontData> font;
                try {
                    font = makeBitmapFont(packer(), image, cellWidth, cellHeight, chars);
                } catch (const std::exception& e) {
                    // A failure while packing rejects the asset with its message instead of
                    // escaping to whoever runs the delivery.
                    asset->reject(e.what());
                    return;
                }
                asset->resolve(std::move(*font));
            };
        });
    return asset;
}

} // namespace mogu
