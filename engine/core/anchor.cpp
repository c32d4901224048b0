/*
 * Resolves an anchor, held as a name or as a point, to a point in -1..1 units and turns that into
 * the offset that places a shape. The object lookups share findAnchor, so they agree on which
 * stored form counts; one copies the anchor out, the other goes straight to its point. The two
 * offset functions differ only in where the shape is drawn from.
 */
#include "engine/core/anchor.h"

#include "engine/core/game_obj.h"

#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace mogu {

namespace {
Vec2 namedPt(std::string_view name) {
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
    for (const auto& [n, pt] : names)
        if (name == n) return pt;
    throw std::runtime_error("Invalid anchor: " + std::string(name));
}

// Where the object's anchor is held, without copying it: at most one of the three is set.
struct AnchorRef {
    const Anchor* anchor = nullptr;
    const std::string* name = nullptr;
    const Vec2* point = nullptr;
};

// Tries the stored types in turn, since code may assign a bare string or point instead of the
// variant. With no match all three pointers stay null, which callers must handle.
AnchorRef findAnchor(const GameObj& obj) {
    AnchorRef r;
    if ((r.anchor = obj.getMember<Anchor>("anchor"))) return r;
    if ((r.name = obj.getMember<std::string>("anchor"))) return r;
    r.point = obj.getMember<Vec2>("anchor");
    return r;
}
} // namespace

Vec2 anchorPt(const Anchor& anchor) {
    if (const auto* p = std::get_if<Vec2>(&anchor)) return *p;
    return namedPt(std::get<std::string>(anchor));
}

std::optional<Anchor> anchorOf(const GameObj& obj) {
    const AnchorRef r = findAnchor(obj);
    if (r.anchor) return *r.anchor;
    if (r.name) return Anchor(*r.name);
    if (r.point) return Anchor(*r.point);
    return std::nullopt;
}

Vec2 anchorPtOf(const GameObj& obj) {
    const AnchorRef r = findAnchor(obj);
    if (r.anchor) return anchorPt(*r.anchor);
    if (r.name) return namedPt(*r.name);
    if (r.point) return *r.point;
    return {-1, -1};
}

Vec2 centeredAnchorOffset(const Anchor& anchor, double w, double h) {
    const Vec2 a = anchorPt(anchor);
    // A 100 x 40 shape anchored "topleft" (-1, -1) moves by (50, 20), bringing its top-left corner
    // to the origin.
    return {-a.x * w / 2, -a.y * h / 2};
}

Vec2 cornerAnchorOffset(const Anchor& anchor, double w, double h) {
    const Vec2 a = anchorPt(anchor);
    // For 100 x 40, "topleft" gives no shift and "botright" gives (-100, -40).
    return {-(a.x + 1) * w / 2, -(a.y + 1) * h / 2};
}

} // namespace mogu
