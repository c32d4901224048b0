#pragma once

#include "engine/core/color.h"
#include "engine/core/quad.h"
#include "engine/core/vec2.h"
#include "engine/media/text/text_options.h"

#include <string>
#include <vector>

namespace mogu {

class FontAtlas;
class Texture;

struct FormattedChar {
    std::string ch;
    FontAtlas* tex = nullptr; // the family's atlas
    Texture* sheet = nullptr; // for a bitmap font instead: the atlas sheet of its picture
    double width = 0;         // cell size in atlas pixels
    double height = 0;
    Quad quad; // the cell in normalised atlas units
    Vec2 pos;  // centre within the text block
    Vec2 scale{1, 1};
    double angle = 0;
    Color color;
    double opacity = 1;
};

struct FormattedText {
    double width = 0;  // wrap width when set, else the widest line
    double height = 0; // all lines
    std::vector<FormattedChar> chars;
    TextOptions opt;
};

} // namespace mogu
