#include "engine/media/gfx/gfx.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace mogu {

Vec2 Gfx::camPos(Vec2 p) {
    cam_.pos = p;
    return p;
}

Vec2 Gfx::camScale(Vec2 s) {
    cam_.scale = s;
    return s;
}

double Gfx::camRot(double angle) {
    cam_.angle = angle;
    return angle;
}

Vec2 Gfx::toWorld(Vec2 p) const {
    // A camera zoomed to nothing on an axis shows the whole world on a line or a point: a
    // point of the window has no world point, and hover tests must hit nothing.
    const auto& c = cam_.transform.m;
    if (c[0] * c[5] - c[1] * c[4] == 0) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    if (invertedCam_ != cam_.transform) {
        camInverse_ = cam_.transform.invert();
        invertedCam_ = cam_.transform;
    }
    return camInverse_.multVec2(p);
}

void Gfx::drawFrame(double dt, const std::function<void()>& drawScene) {
    if (!rand_) throw std::logic_error("Gfx::drawFrame needs a random source");
    // One draw every frame, shaking or not, so the sequence of random values stays the same.
    const Vec2 offset = Vec2::fromAngle(rand_() * 360).scale(cam_.shake);
    // A frame of a fifth of a second or longer ends the shake rather than reversing it.
    cam_.shake = cam_.shake + (0 - cam_.shake) * std::min(5 * dt, 1.0);
    Mat4 t;
    t.translate(center()).scale(cam_.scale).rotate(cam_.angle).translate(-camPos() + offset);
    cam_.transform = t;
    drawScene();
    renderer_->flush();
}

} // namespace mogu
