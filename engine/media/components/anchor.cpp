/*
 * Builds anchor components from a name, a point or a ready Anchor, and shows the held value as
 * text.
 */
#include "engine/media/components/anchor.h"

#include <stdexcept>

namespace mogu {

std::optional<std::string> AnchorComp::inspect() const {
    if (auto* name = std::get_if<std::string>(&anchor)) return *name;
    return std::get<Vec2>(anchor).toString();
}

std::shared_ptr<AnchorComp> anchor() {
    throw std::runtime_error("Please define an anchor");
}

std::shared_ptr<AnchorComp> anchor(std::string name) {
    return std::make_shared<AnchorComp>(Anchor(std::move(name)));
}

std::shared_ptr<AnchorComp> anchor(const char* name) {
    // The explicit std::string selects the name overload; passing the pointer on would call this
    // same function without end.
    return anchor(std::string(name));
}

std::shared_ptr<AnchorComp> anchor(Vec2 point) {
    return std::make_shared<AnchorComp>(Anchor(point));
}

std::shared_ptr<AnchorComp> anchor(Anchor a) {
    return std::make_shared<AnchorComp>(std::move(a));
}

} // namespace mogu
