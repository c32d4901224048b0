#include "engine/media/components/offscreen.h"

#include "engine/core/game_obj.h"
#include "engine/media/components/pos.h"
#include "engine/media/engine_media.h"

namespace mogu {

void OffscreenComp::declare(MemberDecl& d) {
    for (const char* op : {"isOffScreen", "onExitScreen", "onEnterScreen"})
        d.op(op);
}

bool OffscreenComp::isOffScreen() const {
    const auto* p = obj ? obj->c<PosComp>("pos") : nullptr;
    if (!p) return false;
    const Vec2 at = p->screenPos();
    const EngineMedia& m = EngineMedia::of(*obj); // attached: it has a position
    const double d = opt_.distance;
    return at.x < -d || at.x > m.width() + d || at.y < -d || at.y > m.height() + d;
}

void OffscreenComp::update() {
    check();
}

void OffscreenComp::check() {
    const bool off = isOffScreen();
    if (off == off_) return;
    off_ = off;
    // Handlers may destroy the object or detach this component: both are held, and the
    // object is reached through a local, as a detached component has none.
    const auto self = shared_from_this();
    GameObj& o = object();
    const GameObjPtr hold = o.weak_from_this().lock();
    if (off) {
        o.trigger("exitView");
        // A handler took it away or let it go on its own.
        if (!o.exists() || o.c("offscreen") != this) return;
        if (opt_.destroy) {
            o.destroy();
            return;
        }
        if (opt_.hide && !o.hidden) {
            o.hidden = true;
            hid_ = true;
        }
        if (opt_.pause && !o.paused()) {
            o.setPaused(true);
            paused_ = true;
            watch();
        }
        return;
    }
    if (hid_) o.hidden = false;
    if (paused_) o.setPaused(false);
    hid_ = paused_ = false;
    watcher_.cancel();
    o.trigger("enterView");
}

void OffscreenComp::watch() {
    std::weak_ptr<Comp> weak = weak_from_this();
    watcher_ = object().engine().root().onUpdate([weak] {
        const auto self = std::static_pointer_cast<OffscreenComp>(weak.lock());
        if (!self) return;
        GameObj* o = self->obj;
        // Unpaused by the game, or let go: its own updates look again, if any.
        if (!o || !o->exists() || o->c("offscreen") != self.get() || !o->paused()) {
            self->paused_ = false;
            self->watcher_.cancel();
            return;
        }
        self->check();
    });
}

// Detached, or out of the tree where nothing watches it: what this component did is undone,
// so that the object is not left paused for good, and one put back is judged afresh.
void OffscreenComp::release() {
    watcher_.cancel();
    if (obj) {
        if (hid_) obj->hidden = false;
        if (paused_) obj->setPaused(false);
    }
    hid_ = paused_ = off_ = false;
}

EventController OffscreenComp::onExitScreen(std::function<void()> fn) {
    return object().on("exitView", [fn = std::move(fn)](const Args&) { fn(); });
}

EventController OffscreenComp::onEnterScreen(std::function<void()> fn) {
    return object().on("enterView", [fn = std::move(fn)](const Args&) { fn(); });
}

std::shared_ptr<OffscreenComp> offscreen(OffscreenOpt opt) {
    return std::make_shared<OffscreenComp>(opt);
}

} // namespace mogu
