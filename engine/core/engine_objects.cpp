/*
 * Creates objects and connects callbacks to their events. Tree operations go to the root object,
 * so `initObjects` must run before them. An untagged update or draw callback becomes a small
 * helper object under the root, while the tagged forms filter the object event hub through `on`.
 * Untagged add and destroy callbacks listen on the engine event hub instead.
 */
#include "engine/core/engine_core.h"

namespace mogu {

namespace {
// The one component of an `onUpdate(fn)` / `onDraw(fn)` helper object: no id, one hook.
class FnComp : public Comp {
  public:
    // Both overrides run the same function; the hook given here is what `hooks` reports, and it
    // tells an update helper from a draw helper.
    FnComp(unsigned hook, std::function<void()> fn) : hook_(hook), fn_(std::move(fn)) {}
    unsigned hooks() const override { return hook_; }
    void update() override { fn_(); }
    void draw() override { fn_(); }

  private:
    unsigned hook_;
    std::function<void()> fn_;
};

// A helper object's controller. It reaches the helper weakly: the helper's function may hold
// the controller, to cancel itself.
EventController helperController(const GameObjPtr& helper, bool (*paused)(const GameObj&),
                                 void (*setPaused)(GameObj&, bool)) {
    const std::weak_ptr<GameObj> weak = helper;
    return EventController::fromActions(
        [weak, paused] {
            const auto o = weak.lock();
            // Once the helper is freed this reads as not paused, and the other two actions do
            // nothing.
            return o && paused(*o);
        },
        [weak, setPaused](bool p) {
            if (const auto o = weak.lock()) setPaused(*o, p);
        },
        [weak] {
            if (const auto o = weak.lock()) o->destroy();
        });
}
} // namespace

void EngineCore::initObjects() {
    root_ = std::make_shared<GameObj>(this, nextObjectId());
}

GameObjPtr EngineCore::make(const CompList& comps) {
    // The id is used up even if the object never enters the tree, so ids there can have gaps.
    auto obj = std::make_shared<GameObj>(this, nextObjectId());
    for (auto& c : comps)
        obj->use(c);
    return obj;
}

GameObjPtr EngineCore::add(const CompList& comps) {
    return root_->add(comps);
}

GameObjPtr EngineCore::readd(GameObjPtr obj) {
    return root_->readd(std::move(obj));
}

void EngineCore::destroy(const GameObjPtr& obj) {
    obj->destroy();
}

void EngineCore::destroyAll(const std::string& tag) {
    root_->removeAll(tag);
}

std::vector<GameObjPtr> EngineCore::get(const TagQuery& tag, bool recursive) {
    return root_->get(tag, recursive);
}

EventController EngineCore::onUpdate(std::function<void()> fn) {
    return helperController(
        add({std::make_shared<FnComp>(Comp::HookUpdate, std::move(fn))}),
        [](const GameObj& o) { return o.paused(); }, [](GameObj& o, bool p) { o.setPaused(p); });
}

EventController EngineCore::onDraw(std::function<void()> fn) {
    return helperController(
        add({std::make_shared<FnComp>(Comp::HookDraw, std::move(fn))}),
        [](const GameObj& o) { return o.hidden; }, [](GameObj& o, bool p) { o.hidden = p; });
}

EventController EngineCore::on(const std::string& event, const TagQuery& tag,
                               std::function<void(const GameObjPtr&, const Args&)> fn) {
    // Expects the object as the event's first argument. Objects that fail the tag test leave
    // before any arguments are copied.
    return objEvents_.on(event, [tag, fn = std::move(fn)](const Args& a) {
        const auto& obj = arg<GameObjPtr>(a, 0);
        if (!obj->is(tag)) return;
        // A separate list without the object: (obj, other, collision) becomes (other, collision),
        // so handlers count their arguments from 0.
        Args rest(a.begin() + 1, a.end());
        fn(obj, rest);
        // The 1 matches the offset of the copy, since rest[0] came from a[1]. It has to follow fn
        // so that it sees what fn left in the list.
        giveBack(a, 1, rest);
    });
}

namespace {
// Adapts a callback that wants just the object to the signature `on` takes, dropping the event's
// other arguments.
std::function<void(const GameObjPtr&, const Args&)> objOnly(EngineCore::ObjFn fn) {
    return [fn = std::move(fn)](const GameObjPtr& o, const Args&) { fn(o); };
}
} // namespace

EventController EngineCore::onUpdate(const TagQuery& tag, ObjFn fn) {
    return on("update", tag, objOnly(std::move(fn)));
}

EventController EngineCore::onDraw(const TagQuery& tag, ObjFn fn) {
    return on("draw", tag, objOnly(std::move(fn)));
}

EventController EngineCore::onAdd(const TagQuery& tag, ObjFn fn) {
    return on("add", tag, objOnly(std::move(fn)));
}

EventController EngineCore::onDestroy(const TagQuery& tag, ObjFn fn) {
    return on("destroy", tag, objOnly(std::move(fn)));
}

EventController EngineCore::onAdd(ObjFn fn) {
    return events_.on("add", [fn = std::move(fn)](const Args& a) { fn(arg<GameObjPtr>(a, 0)); });
}

EventController EngineCore::onDestroy(ObjFn fn) {
    return events_.on("destroy",
                      [fn = std::move(fn)](const Args& a) { fn(arg<GameObjPtr>(a, 0)); });
}

} // namespace mogu
