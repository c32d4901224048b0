#pragma once

#include "engine/core/quad.h"
#include "engine/media/gfx/image_data.h"
#include "engine/media/gfx/texture.h"
#include "engine/media/text/ascii_chars.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace mogu {

class TexPacker;

struct BitmapFontOpt {
    // The characters of the cells, row by row from the top left; one cell each.
    std::string chars = std::string(ASCII_CHARS);
};

// A font drawn from a picture of equal cells, one character each, packed into the atlas.
// Texts in it are laid out like any other, each character `cellWidth` wide; their `size`
// defaults to `cellHeight`.
struct BitmapFontData {
    Texture* tex = nullptr;
    int cellWidth = 0;
    int cellHeight = 0;
    // Each character's cell on `tex`, in 0..1 units. Shared: copies of the font are cheap.
    std::shared_ptr<const std::unordered_map<std::string, Quad>> glyphs;

    const Quad* glyph(const std::string& ch) const {
        auto it = glyphs->find(ch);
        return it == glyphs->end() ? nullptr : &it->second;
    }
};

// Throws when the picture is not a whole number of cells, or has fewer cells than `chars`
// has characters; `source` names the picture in the message.
void checkBitmapFontPicture(const std::string& source, int pictureWidth, int pictureHeight,
                            int cellWidth, int cellHeight, const std::string& chars);

// Packs the picture (throws the packer's size message) and cuts it into cells for `chars`.
BitmapFontData makeBitmapFont(TexPacker& packer, const ImageData& image, int cellWidth,
                              int cellHeight, const std::string& chars);

} // namespace mogu
