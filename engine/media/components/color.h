#pragma once

#include "engine/core/color.h"
#include "engine/core/comp.h"

#include <string_view>

namespace mogu {

// The tint that drawing components multiply into what they draw.
class ColorComp : public Comp {
  public:
    explicit ColorComp(Color c) : color(c) {}
    std::string id() const override { return "color"; }
    void declare(MemberDecl& d) override { d.field("color", color); }
    unsigned hooks() const override { return HookInspect; }
    std::optional<std::string> inspect() const override;

    Color color;
};

// Made as rgb makes colours: white, three channels, a colour or hex text.
std::shared_ptr<ColorComp> color();
std::shared_ptr<ColorComp> color(double r, double g, double b);
std::shared_ptr<ColorComp> color(const Color& c);
std::shared_ptr<ColorComp> color(std::string_view hex);
std::shared_ptr<ColorComp> color(const char* hex);

} // namespace mogu
