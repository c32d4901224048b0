#pragma once

#include "engine/core/comp.h"

#include <optional>
#include <string>
#include <vector>

namespace mogu {

// Keeps a top-level object through scene switches: all of them, or only switches to the
// scenes listed.
class StayComp : public Comp {
  public:
    explicit StayComp(std::optional<std::vector<std::string>> scenes)
        : scenesToStay(std::move(scenes)) {}
    std::string id() const override { return "stay"; }
    void declare(MemberDecl& d) override {
        d.field("stay", stay);
        d.field("scenesToStay", scenesToStay);
    }

    bool stay = true;
    std::optional<std::vector<std::string>> scenesToStay;
};

inline std::shared_ptr<StayComp> stay(std::optional<std::vector<std::string>> scenes = {}) {
    return std::make_shared<StayComp>(std::move(scenes));
}

} // namespace mogu
