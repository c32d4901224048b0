#include "engine/media/components/opacity.h"

#include "engine/core/format.h"
#include "engine/media/components/inspect_text.h"

namespace mogu {

void OpacityComp::declare(MemberDecl& d) {
    d.field("opacity", opacity);
}

std::optional<std::string> OpacityComp::inspect() const {
    return fmtNum(roundFixed(opacity, 1));
}

std::shared_ptr<OpacityComp> opacity(double v) {
    return std::make_shared<OpacityComp>(v);
}

} // namespace mogu
