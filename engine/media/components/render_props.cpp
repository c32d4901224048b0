/*
 * Gathers an object's drawing style by looking up members by name, into values the caller owns.
 */
#include "engine/media/components/render_props.h"

#include "engine/core/game_obj.h"

namespace mogu {

namespace {
template <class T> std::optional<T> member(const GameObj& obj, std::string_view name) {
    if (const T* v = obj.getMember<T>(name)) return *v;
    return std::nullopt;
}
} // namespace

RenderProps getRenderProps(const GameObj& obj) {
    RenderProps rp;
    rp.color = member<Color>(obj, "color");
    rp.opacity = member<double>(obj, "opacity");
    rp.anchor = anchorOf(obj);
    rp.outline = member<Outline>(obj, "outline");
    // shader and uniform are not optionals: with no such member they keep their
    // default-constructed value, where color or opacity would be nullopt.
    if (auto name = member<std::string>(obj, "shader")) rp.shader = std::move(*name);
    if (auto uniform = member<Uniform>(obj, "uniform")) rp.uniform = std::move(*uniform);
    return rp;
}

} // namespace mogu
