/*
 * Resolves an anchor, given by name or as a point, to coordinates where -1 is left or top and 1 is
 * right or bottom, and scales them to offsets for a box.
 */
#include "engine/media/anchor.h"

#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace mogu {

Vec2 anchorPt(const Anchor& anchor) {
    if (const auto* p = std::get_if<Vec2>(&anchor)) return *p;
    // Views, so most names are told apart by their length alone.
    static const std::array<std::pair<std::string_view, Vec2>, 9> names = {{
        {"topleft", {-1, -1}},
        {"top", {0, -1}},
        {"topright", {1, -1}},
        {"left", {-1, 0}},
        {"center", {0, 0}},
        {"right", {1, 0}},
        {"botleft", {-1, 1}},
        {"bot", {0, 1}},
        {"botright", {1, 1}},
    }};
    const auto& name = std::get<std::string>(anchor);
    for (const auto& [n, pt] : names)
        if (name == n) return pt;
    throw std::runtime_error("Invalid anchor: " + name);
}

// For a 100 x 40 box, topleft gives (50, 20) and center gives zero.
Vec2 centeredAnchorOffset(const Anchor& anchor, double w, double h) {
    const Vec2 a = anchorPt(anchor);
    return {-a.x * w / 2, -a.y * h / 2};
}

// Adding 1 shifts the range to 0..2, so for 100 x 40 center gives (-50, -20) and topleft gives
// zero.
Vec2 cornerAnchorOffset(const Anchor& anchor, double w, double h) {
    const Vec2 a = anchorPt(anchor);
    return {-(a.x + 1) * w / 2, -(a.y + 1) * h / 2};
}

} // namespace mogu
