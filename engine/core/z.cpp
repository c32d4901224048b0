/*
 * Makes the sibling-ordering component and, for inspection, formats its value as text.
 */
#include "engine/core/z.h"

#include "engine/core/format.h"

namespace mogu {

std::optional<std::string> ZComp::inspect() const {
    return fmtNum(z);
}

std::shared_ptr<ZComp> z(double value) {
    return std::make_shared<ZComp>(value);
}

} // namespace mogu
