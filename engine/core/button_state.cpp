/*
 * Tracks buttons by which of four ordered name lists hold them: press and release events edit the
 * lists, and update() empties all but `down`.
 */
#include "engine/core/button_state.h"

#include <algorithm>

namespace mogu {

void OrderedNames::add(const std::string& name) {
    if (!has(name)) names_.push_back(name);
}

void OrderedNames::remove(const std::string& name) {
    std::erase(names_, name);
}

bool OrderedNames::has(const std::string& name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

void ButtonState::press(const std::string& name) {
    pressed.add(name);
    pressedRepeat.add(name);
    down.add(name);
}

void ButtonState::pressRepeat(const std::string& name) {
    pressedRepeat.add(name);
}

void ButtonState::release(const std::string& name) {
    down.remove(name);
    // A button pressed and released within one frame ends up in `released` and `pressedRepeat`,
    // but not in `pressed`.
    pressed.remove(name);
    released.add(name);
}

void ButtonState::update() {
    pressed.clear();
    released.clear();
    pressedRepeat.clear();
}

} // namespace mogu
