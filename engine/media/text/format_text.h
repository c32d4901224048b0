#pragma once

#include "engine/media/text/fonts.h"
#include "engine/media/text/formatted_text.h"
#include "engine/media/text/text_options.h"

namespace mogu {

// Lays a text out in its font: cuts it into characters, gives each a cell in the family's
// atlas (rasterising only new ones) and places them in lines, wrapped, aligned and
// transformed. Throws `formatText() requires property "text".` without a text. An empty
// text, or a font not usable yet, gives an empty result (0 x 0, no chars).
FormattedText formatText(Fonts& fonts, const TextOptions& opt);

// Lays a text out on `atlas`, whatever font the options name; characters it has no room for
// are left out. For the error screen, which must show even when its family's atlas is full.
FormattedText formatTextOn(FontAtlas& atlas, const TextOptions& opt);

// The atlas a text in `font` is laid out on; nullptr while the font is not usable. Throws
// like Fonts::resolve for an unknown name.
FontAtlas* textAtlas(Fonts& fonts, const TextFont& font);

// What a text in `font` is laid out with (a family's atlas or a bitmap font's cells), to tell
// whether an earlier layout still holds; nullptr while the font is not usable.
const void* textFontKey(Fonts& fonts, const TextFont& font);

} // namespace mogu
