#pragma once

#include "engine/core/comp.h"

namespace mogu {

// Orders siblings in the update and draw passes (a missing z counts as 0).
class ZComp : public Comp {
  public:
    explicit ZComp(double z) : z(z) {}
    std::string id() const override { return "z"; }
    void declare(MemberDecl& d) override { d.field("z", z); }
    unsigned hooks() const override { return HookInspect; }
    std::optional<std::string> inspect() const override;

    double z;
};

std::shared_ptr<ZComp> z(double value);

} // namespace mogu
