#pragma once

#include "engine/core/comp.h"

namespace mogu {

// 0 (invisible) to 1 (opaque), multiplied into what drawing components draw.
class OpacityComp : public Comp {
  public:
    explicit OpacityComp(double v) : opacity(v) {}
    std::string id() const override { return "opacity"; }
    void declare(MemberDecl& d) override;
    unsigned hooks() const override { return HookInspect; }
    std::optional<std::string> inspect() const override;

    double opacity;
};

std::shared_ptr<OpacityComp> opacity(double v = 1);

} // namespace mogu
