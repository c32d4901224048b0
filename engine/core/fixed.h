#pragma once

#include "engine/core/comp.h"

namespace mogu {

// Draws the object and its subtree without the camera (HUDs, menus over a moving world);
// its area is tested against the mouse in screen space.
class FixedComp : public Comp {
  public:
    std::string id() const override { return "fixed"; }
    void declare(MemberDecl& d) override { d.field("fixed", fixed); }

    bool fixed = true;
};

inline std::shared_ptr<FixedComp> fixed() {
    return std::make_shared<FixedComp>();
}

} // namespace mogu
