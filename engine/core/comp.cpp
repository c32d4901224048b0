/*
 * Raises the error for component operations used while nothing is attached.
 */
#include "engine/core/comp.h"

#include <stdexcept>

namespace mogu {

void Comp::notAttached() const {
    throw std::runtime_error("Component \"" + id() + "\" is not attached to an object");
}

} // namespace mogu
