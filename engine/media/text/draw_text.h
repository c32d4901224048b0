#pragma once

#include "engine/media/text/fonts.h"
#include "engine/media/text/formatted_text.h"
#include "engine/media/text/text_options.h"

namespace mogu {

class Gfx;

// Draws laid-out text at `opt.pos`, turned by `opt.angle` and placed by `opt.anchor`: one
// textured quad per char, all from the family's atlas texture, so the text is one batch.
void drawFormattedText(Gfx& gfx, const FormattedText& text);

// Lays the text out and draws it.
void drawText(Gfx& gfx, Fonts& fonts, const TextOptions& opt);

} // namespace mogu
