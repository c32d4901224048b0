// The draw pass, the inspect drawing and the world transform of an object.
#include "engine/core/engine_core.h"
#include "engine/core/game_obj.h"

namespace mogu {

namespace {
// Applies an object's pos, scale and angle to the canvas's transform stack for the
// length of its draw, and its `fixed` flag when set.
class DrawScope {
  public:
    DrawScope(Canvas* canvas, const GameObj& obj, bool applyFixed) : canvas_(canvas) {
        if (!canvas_) return;
        if (applyFixed && obj.memberOr<bool>("fixed", false)) {
            restoreFixed_ = true;
            savedFixed_ = canvas_->fixed();
            canvas_->setFixed(true);
        }
        canvas_->pushTransform();
        if (auto* p = obj.getMember<Vec2>("pos")) canvas_->pushTranslate(*p);
        if (auto* s = obj.getMember<Vec2>("scale")) canvas_->pushScale(*s);
        if (auto* a = obj.getMember<double>("angle")) canvas_->pushRotate(*a);
    }
    ~DrawScope() {
        if (!canvas_) return;
        canvas_->popTransform();
        if (restoreFixed_) canvas_->setFixed(savedFixed_);
    }
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

  private:
    Canvas* canvas_;
    bool restoreFixed_ = false;
    bool savedFixed_ = false;
};
} // namespace

void GameObj::draw() {
    if (hidden) return;
    // Without children or "draw" handlers, the object would leave the canvas as it found it:
    // its members and components are not read, which in a crowded scene are misses.
    if (children_.empty() && events_.numListeners("draw") == 0 &&
        engine_->objEvents().numListeners("draw") == 0)
        return;
    DrawScope scope(engine_->canvas(), *this, true);
    sortChildren();
    const uint64_t removals = removals_;
    raise("draw");
    const auto kids = children_;
    for (auto& k : kids) {
        // Taken out of the tree by a handler: the rest of it is not drawn.
        if (removals_ != removals) return;
        if (k->parent_ == this) k->draw();
    }
}

void GameObj::drawInspect() {
    if (hidden) return;
    DrawScope scope(engine_->canvas(), *this, false);
    sortChildren();
    const auto kids = children_;
    for (auto& k : kids)
        if (k->parent_ == this) k->drawInspect();
    raise("drawInspect");
}

void calcTransform(GameObj& obj) {
    Mat4 t = obj.parent_ ? obj.parent_->transform : Mat4();
    if (auto* p = obj.getMember<Vec2>("pos")) t.translate(*p);
    if (auto* s = obj.getMember<Vec2>("scale")) t.scale(*s);
    if (auto* a = obj.getMember<double>("angle"); a && *a != 0) t.rotate(*a);
    obj.transform = t;
}

} // namespace mogu
