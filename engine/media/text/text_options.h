#pragma once

#include "engine/core/color.h"
#include "engine/core/vec2.h"
#include "engine/core/anchor.h"
#include "engine/media/gfx/shader.h"
#include "engine/media/text/font_data.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace mogu {

// A change applied to one laid-out character; absent fields leave it as it is.
struct CharTransform {
    std::optional<Vec2> pos{};       // added to the position
    std::optional<Vec2> scale{};     // multiplied into the scale
    std::optional<double> angle{};   // added
    std::optional<Color> color{};    // multiplied channel by channel
    std::optional<double> opacity{}; // multiplied; 0 counts as absent
};

// Called with the char's index among the laid-out chars and the character itself.
using CharTransformFn = std::function<CharTransform(int index, const std::string& ch)>;

// A font given by name (registered id or platform family) or as a loaded font; none means
// the default font.
using TextFont = std::variant<std::monostate, std::string, FontData>;

struct TextOptions {
    std::optional<std::string> text; // required
    TextFont font;
    double size = 0;  // line height in pixels; 0 means 64
    Vec2 scale{1, 1}; // extra scale
    double width = 0; // wrap width; 0 means no wrapping
    std::string align = "left";
    double letterSpacing = 0;
    double lineSpacing = 0;
    CharTransformFn transform;
    std::map<std::string, CharTransformFn> styles;
    Color color;
    double opacity = 1;
    // Drawing only.
    Vec2 pos;
    double angle = 0;
    Anchor anchor = std::string("topleft");
    bool fixed = false;
    ShaderRef shader{};
    Uniform uniform{};
};

} // namespace mogu
