#pragma once

#include "engine/core/comp.h"
#include "engine/media/draw/draw_opts.h"

namespace mogu {

// An outline that shape drawing components draw around their fill (never around pictures).
class OutlineComp : public Comp {
  public:
    explicit OutlineComp(Outline o) : outline(std::move(o)) {}
    std::string id() const override { return "outline"; }
    void declare(MemberDecl& d) override { d.field("outline", outline); }

    Outline outline;
};

std::shared_ptr<OutlineComp> outline(double width = 1, Color color = Color(0, 0, 0));

} // namespace mogu
