#pragma once

#include "engine/core/quad.h"
#include "engine/media/gfx/image_data.h"
#include "engine/media/gfx/texture.h"

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mogu {

class TexPacker;

// A frame range played as an animation; from > to runs backwards.
struct SpriteAnimRange {
    int from = 0;
    int to = 0;
    std::optional<double> speed{}; // frames per second
    std::optional<bool> loop{};
    std::optional<bool> pingpong{};
};

// An animation: one frame index, or a range.
using SpriteAnim = std::variant<int, SpriteAnimRange>;
using SpriteAnims = std::map<std::string, SpriteAnim>;

// Nine-slice insets in pixels of a frame: drawn at another size, the corners keep their size,
// the edges stretch along their side and the centre both ways.
struct Slice9 {
    double left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Slice9&) const = default;
};

struct LoadSpriteOpt {
    std::optional<int> sliceX{}, sliceY{};
    SpriteAnims anims{};
    // Frames in the picture's own 0..1 units; when given (and not empty), they replace the
    // slicing.
    std::optional<std::vector<Quad>> frames{};
    std::optional<Slice9> slice9{};
};

// A picture ready to draw: its atlas sheet, frame rectangles on it and animations.
struct SpriteData {
    Texture* tex = nullptr;
    std::vector<Quad> frames{Quad{}};
    SpriteAnims anims{};
    std::optional<Slice9> slice9{};

    // The pixel size of frame 0.
    double width() const { return tex ? tex->width() * frames.at(0).w : 0; }
    double height() const { return tex ? tex->height() * frames.at(0).h : 0; }

    // Packs the picture into the atlas (throws the packer's size message) and frames it.
    static SpriteData fromImage(TexPacker& packer, const ImageData& image,
                                const LoadSpriteOpt& opt = {});
    // The same for a picture packed already: its sheet and place there.
    static SpriteData fromPlace(Texture* sheet, const Quad& place, const LoadSpriteOpt& opt = {});
};

// How many cells a picture is cut into along one side: the option, or 1 when it is absent or
// not positive, so that every picture keeps at least one frame.
inline int sliceCount(std::optional<int> n) {
    return n && *n > 0 ? *n : 1;
}

// The sx x sy cells of the rectangle (x, y, w, h), row by row from the top left.
std::vector<Quad> slice(int sx = 1, int sy = 1, double x = 0, double y = 0, double w = 1,
                        double h = 1);

} // namespace mogu
