#pragma once

#include "engine/media/assets/sprite_data.h"

#include <map>
#include <optional>
#include <string>

namespace mogu {

class TexPacker;

// One sprite of an atlas picture: its rectangle in pixels of the picture, cut into frames and
// animated like a picture of its own.
struct SpriteAtlasEntry {
    int x = 0, y = 0, width = 0, height = 0;
    std::optional<int> sliceX{}, sliceY{};
    SpriteAnims anims{};
    std::optional<Slice9> slice9{};
};

// Sprite names to their entries.
using SpriteAtlasTable = std::map<std::string, SpriteAtlasEntry>;
// Sprite names to their loaded sprites.
using SpriteAtlasData = std::map<std::string, SpriteData>;

// Throws when an entry's rectangle is empty or not inside the picture.
void checkSpriteAtlas(const std::string& source, int pictureWidth, int pictureHeight,
                      const SpriteAtlasTable& table);

// Packs the picture once (throws the packer's size message) and makes each entry's sprite.
SpriteAtlasData makeSpriteAtlas(TexPacker& packer, const ImageData& image,
                                const SpriteAtlasTable& table);

} // namespace mogu
