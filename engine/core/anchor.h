#pragma once

#include "engine/core/vec2.h"

#include <optional>
#include <string>
#include <variant>

namespace mogu {

class GameObj;

// Which point of a shape's bounding box sits at its origin: one of the nine names
// ("topleft", "top", ..., "botright") or a point with -1 at the left/top edge, 0 at the
// centre and 1 at the right/bottom edge.
using Anchor = std::variant<std::string, Vec2>;

// The anchor point; throws for a name that is not one of the nine.
Vec2 anchorPt(const Anchor& anchor);

// The object's `anchor` member, however it was given: the anchor component's field, or a
// name or a point assigned by code. Nothing when the object has none. Every reader of an
// object's anchor (drawing, text layout, areas) goes through here, so what is drawn and
// what is hit agree.
std::optional<Anchor> anchorOf(const GameObj& obj);
// The anchor point of `anchorOf(obj)`, that of "topleft" when there is none.
Vec2 anchorPtOf(const GameObj& obj);

// Offset that puts the anchor point of a w x h shape drawn around its centre at the origin.
Vec2 centeredAnchorOffset(const Anchor& anchor, double w, double h);
// Offset for a shape drawn from its top-left corner.
Vec2 cornerAnchorOffset(const Anchor& anchor, double w, double h);

} // namespace mogu
