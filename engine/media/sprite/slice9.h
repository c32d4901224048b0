#pragma once

#include "engine/media/assets/sprite_data.h"
#include "engine/media/draw/draw_opts.h"

namespace mogu {

class Gfx;

// Draws the frame `opt.quad` of `opt.tex` at `opt.width` x `opt.height` (the frame's own size
// where absent) as nine pieces: corners at their own size, edges stretched along their side,
// the centre both ways. When the size is smaller than two opposite insets, those insets shrink
// in proportion so that the corners still meet. Flips mirror the whole box.
void drawSlice9(Gfx& gfx, const TextureOpts& opt, const Slice9& insets);

} // namespace mogu
