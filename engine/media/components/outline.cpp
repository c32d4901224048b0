/*
 * Packs a width and colour into an Outline held by a new component.
 */
#include "engine/media/components/outline.h"

namespace mogu {

std::shared_ptr<OutlineComp> outline(double width, Color color) {
    Outline o;
    o.width = width;
    o.color = color;
    return std::make_shared<OutlineComp>(std::move(o));
}

} // namespace mogu
