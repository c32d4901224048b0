#pragma once

#include "engine/core/comp.h"
#include "engine/core/anchor.h"

namespace mogu {

// Which point of the drawn shape sits at the object's origin.
class AnchorComp : public Comp {
  public:
    explicit AnchorComp(Anchor a) : anchor(std::move(a)) {}
    std::string id() const override { return "anchor"; }
    void declare(MemberDecl& d) override { d.field("anchor", anchor); }
    unsigned hooks() const override { return HookInspect; }
    std::optional<std::string> inspect() const override;

    Anchor anchor;
};

// Without a value: fails with "Please define an anchor".
std::shared_ptr<AnchorComp> anchor();
std::shared_ptr<AnchorComp> anchor(std::string name);
std::shared_ptr<AnchorComp> anchor(const char* name);
std::shared_ptr<AnchorComp> anchor(Vec2 point);
// An anchor value already made (a name or a point), as helpers pass it on.
std::shared_ptr<AnchorComp> anchor(Anchor a);

} // namespace mogu
