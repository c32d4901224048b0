#include "engine/media/components/render_props.h"

#include "engine/core/game_obj.h"

namespace mogu {

namespace {
template <class T> std::optional<T> member(const GameObj& obj, std::string_view name) {
    if (const T* v = obj.getMember<T>(name)) return *v;
    return std::nullopt;
}

// An anchor may be held as an anchor, or assigned as a name or a point.
std::optional<Anchor> anchorMember(const GameObj& obj) {
    if (auto a = member<Anchor>(obj, "anchor")) return a;
    if (auto s = member<std::string>(obj, "anchor")) return Anchor(*s);
    if (auto p = member<Vec2>(obj, "anchor")) return Anchor(*p);
    return std::nullopt;
}
} // namespace

RenderProps getRenderProps(const GameObj& obj) {
    RenderProps rp;
    rp.color = member<Color>(obj, "color");
    rp.opacity = member<double>(obj, "opacity");
    rp.anchor = anchorMember(obj);
    rp.outline = member<Outline>(obj, "outline");
    if (auto name = member<std::string>(obj, "shader")) rp.shader = std::move(*name);
    if (auto uniform = member<Uniform>(obj, "uniform")) rp.uniform = std::move(*uniform);
    return rp;
}

} // namespace mogu
