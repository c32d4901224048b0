#pragma once

#include "engine/media/gfx/batch.h"

#include <span>
#include <vector>

namespace mogu {

// Where a target drawn with the draw calls `now` can differ from the same target drawn with
// `before`: boxes within `target`, none when every pixel comes out the same. A pixel outside
// them is touched by the same triangles, in the same order, with the same state in both.
// Boxes are merged down to `maxBoxes`, and to the whole target once they cover most of it.
std::vector<PixelBox> frameDamage(std::span<const Batch> before, std::span<const Batch> now,
                                  const PixelBox& target, std::size_t maxBoxes = 4);

} // namespace mogu
