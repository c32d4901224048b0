#pragma once

#include "engine/media/gfx/gfx.h"

namespace mogu {

// The loading bar: a black surface, a white frame centred on it and a white fill growing
// with `progress` (0..1), laid out in window pixels.
void drawLoadScreen(Gfx& gfx, double progress);

} // namespace mogu
