// The draw pass, the inspect drawing and the world transform of an object.
#include "engine/core/engine.h"
#include "engine/core/game_obj.h"
#include "engine/media/gfx/gfx.h"

namespace mogu {

namespace {
// Applies an object's pos, scale and angle to the renderer's transform stack for the
// length of its draw, and its `fixed` flag when set.
class DrawScope {
  public:
    DrawScope(Gfx* gfx, const GameObj& obj, bool applyFixed) : gfx_(gfx) {
        if (!gfx_) return;
        if (applyFixed && obj.memberOr<bool>("fixed", false)) {
            restoreFixed_ = true;
            savedFixed_ = gfx_->fixed();
            gfx_->setFixed(true);
        }
        gfx_->pushTransform();
        if (auto* p = obj.getMember<Vec2>("pos")) gfx_->pushTranslate(*p);
        if (auto* s = obj.getMember<Vec2>("scale")) gfx_->pushScale(*s);
        if (auto* a = obj.getMember<double>("angle")) gfx_->pushRotate(*a);
    }
    ~DrawScope() {
        if (!gfx_) return;
        gfx_->popTransform();
        if (restoreFixed_) gfx_->setFixed(savedFixed_);
    }
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

  private:
    Gfx* gfx_;
    bool restoreFixed_ = false;
    bool savedFixed_ = false;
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
