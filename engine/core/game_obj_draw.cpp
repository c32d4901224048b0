// The draw pass, the inspect drawing and the world transform of an object.
#include "engine/core/engine.h"
#include "engine/core/game_obj.h"

namespace mogu {

namespace {
// Applies an object's pos, scale and angle to the renderer's transform stack for the
// length of its draw, and its `fixed` flag when set.
class DrawScope {
  public:
    DrawScope(Gfx* gfx, const GameObj& obj, bool applyFixed) : gfx_(gfx) {
        (void)obj;
        (void)applyFixed;
        // TODO(renderer): pushTransform, pushTranslate(pos), pushScale(scale),
        // pushRotate(angle) and the fixed flag, once the renderer's Gfx lands.
    }
    ~DrawScope() { (void)gfx_; }
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

  private:
    Gfx* gfx_;
};
} // namespace

void GameObj::draw() {
    if (hidden) return;
    DrawScope scope(engine_->gfx(), *this, true);
    sortChildren();
    trigger("draw");
    const auto kids = children_;
    for (auto& k : kids)
        if (k->parent_ == this) k->draw();
}

void GameObj::drawInspect() {
    if (hidden) return;
    DrawScope scope(engine_->gfx(), *this, false);
    sortChildren();
    const auto kids = children_;
    for (auto& k : kids)
        if (k->parent_ == this) k->drawInspect();
    trigger("drawInspect");
}

void calcTransform(GameObj& obj) {
    Mat4 t = obj.parent_ ? obj.parent_->transform : Mat4();
    if (auto* p = obj.getMember<Vec2>("pos")) t.translate(*p);
    if (auto* s = obj.getMember<Vec2>("scale")) t.scale(*s);
    if (auto* a = obj.getMember<double>("angle"); a && *a != 0) t.rotate(*a);
    obj.transform = t;
}

} // namespace mogu
