/*
 * Registers handlers for whole tags rather than single objects. The area forms walk the matching
 * objects in the tree, then listen for later ones, and gather the resulting registrations in one
 * shared group, so a single controller pauses or cancels them together. The collision forms
 * instead make one registration on the object event hub and filter by the second tag each time the
 * event arrives.
 */
#include "engine/core/area.h"
#include "engine/core/engine_core.h"

#include <stdexcept>

namespace mogu {

namespace {

// Registrations made now and later, under one controller.
struct Group {
    std::vector<EventController> list;
    bool paused = false;
};

// The three actions hold the group strongly, so it lives at least as long as a copy of the
// returned controller.
EventController groupController(const std::shared_ptr<Group>& g) {
    return EventController::fromActions([g] { return g->paused; },
                                        [g](bool p) {
                                            g->paused = p;
                                            for (const auto& c : g->list)
                                                c.setPaused(p);
                                        },
                                        [g] {
                                            for (const auto& c : g->list)
                                                c.cancel();
                                        });
}

using AreaForm = EventController (AreaComp::*)(std::function<void()>);

EventController onEachArea(EngineCore& k, const TagQuery& tag, const char* name, AreaForm form,
                           EngineCore::ObjFn fn) {
    auto g = std::make_shared<Group>();
    // The group holds this registration too, so it must not hold the group strongly.
    std::weak_ptr<Group> weak = g;
    // Objects already in the tree pass through this lambda before the call returns, so their
    // registrations are listed before `each` exists.
    EventController each =
        k.forAllCurrentAndFuture(tag, [weak, name, form, fn](const GameObjPtr& o) {
            auto* area = o->c<AreaComp>("area");
            if (!area)
                throw std::runtime_error(std::string(name) +
                                         "() requires the object to have area() component");
            // Held weakly so the handler does not keep its own object alive.
            std::weak_ptr<GameObj> obj = o;
            EventController c = (area->*form)([obj, fn] {
                if (auto live = obj.lock()) fn(live);
            });
            // The area registration above is already made at this point. If nothing holds the
            // group any more, it is just not listed.
            if (auto group = weak.lock()) {
                c.setPaused(group->paused);
                group->list.push_back(c);
            }
        });
    // Goes in front of what the walk collected: with two matching objects the list becomes each,
    // c1, c2. Cancelling therefore ends the watch for new objects before the per-object handlers.
    g->list.insert(g->list.begin(), each);
    return groupController(g);
}

EventController onPair(EngineCore& k, const char* event, const TagQuery& tag,
                       const TagQuery& otherTag, EngineCore::PairFn fn) {
    return k.on(event, tag, [otherTag, fn](const GameObjPtr& o, const Args& a) {
        // `on` has already taken the first object off, so an event raised with (obj, other,
        // collision) arrives here as (other, collision). The collision is passed by reference,
        // letting fn change it.
        const auto& other = arg<GameObjPtr>(a, 0);
        if (other->is(otherTag)) fn(o, other, argRef<Collision>(a, 1));
    });
}

} // namespace

// The search is recursive, so nested objects count too. An action that throws during the walk
// leaves no add handler registered.
EventController EngineCore::forAllCurrentAndFuture(const TagQuery& tag, ObjFn action) {
    for (const auto& o : root_->get(tag, true))
        action(o);
    return onAdd(tag, std::move(action));
}

EventController EngineCore::onClick(std::function<void()> fn) {
    return onMousePress([fn = std::move(fn)](const std::string&) { fn(); });
}

EventController EngineCore::onClick(const TagQuery& tag, ObjFn fn) {
    return onEachArea(*this, tag, "onClick", &AreaComp::onClick, std::move(fn));
}

EventController EngineCore::onHover(const TagQuery& tag, ObjFn fn) {
    return onEachArea(*this, tag, "onHover", &AreaComp::onHover, std::move(fn));
}

EventController EngineCore::onHoverUpdate(const TagQuery& tag, ObjFn fn) {
    return onEachArea(*this, tag, "onHoverUpdate", &AreaComp::onHoverUpdate, std::move(fn));
}

EventController EngineCore::onHoverEnd(const TagQuery& tag, ObjFn fn) {
    return onEachArea(*this, tag, "onHoverEnd", &AreaComp::onHoverEnd, std::move(fn));
}

EventController EngineCore::onCollide(const TagQuery& tag, const TagQuery& otherTag, PairFn fn) {
    return onPair(*this, "collide", tag, otherTag, std::move(fn));
}

EventController EngineCore::onCollideUpdate(const TagQuery& tag, const TagQuery& otherTag,
                                            PairFn fn) {
    return onPair(*this, "collideUpdate", tag, otherTag, std::move(fn));
}

EventController
EngineCore::onCollideEnd(const TagQuery& tag, const TagQuery& otherTag,
                         std::function<void(const GameObjPtr&, const GameObjPtr&)> fn) {
    return on("collideEnd", tag, [otherTag, fn](const GameObjPtr& o, const Args& a) {
        const auto& other = arg<GameObjPtr>(a, 0);
        if (other->is(otherTag)) fn(o, other);
    });
}

} // namespace mogu
