/*
 * Turns a picture's place on its sheet into the frame rectangles a sprite draws, from the caller's
 * own frames or from a grid of equal cells.
 */
#include "engine/media/assets/sprite_data.h"

#include "engine/media/assets/tex_packer.h"

namespace mogu {

// Both counts must be positive. Cutting the unit square 4 x 2 makes frame 5 (row 1, column 1)
// start at (0.25, 0.5).
std::vector<Quad> slice(int sx, int sy, double x, double y, double w, double h) {
    std::vector<Quad> frames;
    const double fw = w / sx;
    const double fh = h / sy;
    for (int r = 0; r < sy; ++r)
        for (int c = 0; c < sx; ++c)
            frames.push_back({x + c * fw, y + r * fh, fw, fh});
    return frames;
}

SpriteData SpriteData::fromImage(TexPacker& packer, const ImageData& image,
                                 const LoadSpriteOpt& opt) {
    auto [tex, q] = packer.add(image);
    return fromPlace(tex, q, opt);
}

SpriteData SpriteData::fromPlace(Texture* tex, const Quad& q, const LoadSpriteOpt& opt) {
    SpriteData d;
    d.tex = tex;
    if (opt.frames && !opt.frames->empty()) {
        d.frames.clear();
        // With q.x = 0.5 and q.w = 0.25, a frame at f.x = 0.5 lands at 0.625.
        for (const Quad& f : *opt.frames)
            d.frames.push_back({q.x + f.x * q.w, q.y + f.y * q.h, f.w * q.w, f.h * q.h});
    } else {
        d.frames = slice(sliceCount(opt.sliceX), sliceCount(opt.sliceY), q.x, q.y, q.w, q.h);
    }
    d.anims = opt.anims;
    d.slice9 = opt.slice9;
    return d;
}

} // namespace mogu
