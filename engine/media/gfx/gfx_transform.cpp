/*
 * Edits the current transform in place: the three push calls here save nothing, and popTransform
 * brings back the last saved one, if there is one.
 */
#include "engine/media/gfx/gfx.h"

namespace mogu {

void Gfx::popTransform() {
    if (transformStack_.empty()) return;
    transform_ = transformStack_.back();
    transformStack_.pop_back();
}

void Gfx::pushTranslate(Vec2 t) {
    if (t.x == 0 && t.y == 0) return;
    transform_.translate(t);
}

void Gfx::pushScale(Vec2 s) {
    if (s.x == 1 && s.y == 1) return;
    transform_.scale(s);
}

void Gfx::pushRotate(double degrees) {
    if (degrees == 0) return;
    transform_.rotate(degrees);
}

} // namespace mogu
