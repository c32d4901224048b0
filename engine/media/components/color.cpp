/*
 * Creates colour components from the accepted colour forms, each ending in a Color value, and
 * prints the three channels for inspection.
 */
#include "engine/media/components/color.h"

#include "engine/core/format.h"

namespace mogu {

std::optional<std::string> ColorComp::inspect() const {
    return "rgb(" + fmtNum(color.r) + ", " + fmtNum(color.g) + ", " + fmtNum(color.b) + ")";
}

std::shared_ptr<ColorComp> color() {
    return std::make_shared<ColorComp>(Color());
}

std::shared_ptr<ColorComp> color(double r, double g, double b) {
    return std::make_shared<ColorComp>(Color(r, g, b));
}

std::shared_ptr<ColorComp> color(const Color& c) {
    return std::make_shared<ColorComp>(c);
}

std::shared_ptr<ColorComp> color(std::string_view hex) {
    return std::make_shared<ColorComp>(Color::fromHex(hex));
}

std::shared_ptr<ColorComp> color(const char* hex) {
    // The explicit string_view avoids this overload calling itself; it measures the text, so the
    // pointer must be non-null and null-terminated.
    return color(std::string_view(hex));
}

} // namespace mogu
