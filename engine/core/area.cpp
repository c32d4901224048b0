#include "engine/core/area.h"

#include "engine/core/anchor.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_obj.h"

#include <algorithm>
#include <stdexcept>

namespace mogu {

namespace {
GameObjPtr argObj(const Args& a) {
    return arg<GameObjPtr>(a, 0);
}

// The object's area at the time of a call. Watchers ask for it each time rather than keep
// the component they were made from: a game may detach or replace the area, or clear the
// object's events and drop it, while they stay registered.
AreaComp* currentArea(const GameObj& o) {
    return o.c<AreaComp>("area");
}

// A per-update hover watcher with its own was-hovered flag; idle while there is no area.
// An `owner` marks the engine's own watcher.
EventController watchHover(AreaComp& self, std::function<void(bool& flag, bool hovering)> step,
                           const void* owner = nullptr) {
    auto flag = std::make_shared<bool>(false);
    GameObj* o = &self.object(); // runs in its own update walk, so the object is there
    return o->on(
        "update",
        [o, flag, step](const Args&) {
            if (const AreaComp* a = currentArea(*o)) step(*flag, a->isHovering());
        },
        owner);
}

// The step of a watcher that calls `fn` when a hover begins.
std::function<void(bool&, bool)> hoverBegins(std::function<void()> fn) {
    return [fn = std::move(fn)](bool& flag, bool hovering) {
        if (flag) {
            flag = hovering;
        } else if (hovering) {
            flag = true;
            fn();
        }
    };
}
} // namespace

AreaComp::AreaComp(AreaOpt opt) : collisionIgnore(std::move(opt.collisionIgnore)) {
    area.shape = std::move(opt.shape);
    if (opt.scale) area.scale = *opt.scale;
    if (opt.offset) area.offset = *opt.offset;
    area.cursor = std::move(opt.cursor);
}

void AreaComp::declare(MemberDecl& d) {
    d.field("area", area);
    d.field("collisionIgnore", collisionIgnore);
}

void AreaComp::add() {
    // "add" comes with any parent: one given to a group out of the scene leaves it outside.
    GameObj& o = object();
    if (o.exists())
        enteredTree();
    else
        outside_ = true;
    // Added again (held into a new scene, or taken from a pool), the object keeps its
    // cursor watcher and bookkeeping from before: another copy of either would only do the
    // same again, and every hover test or report would pay for each.
    // The cursor is read when a hover begins: code may have changed or dropped it since.
    if (area.cursor && !o.hasHandlerOf("update", &area.cursor)) {
        auto setCursor = [this] {
            if (area.cursor) object().engine().setCursor(*area.cursor);
        };
        watchHover(*this, hoverBegins(setCursor), &area.cursor);
    }
    if (!o.hasHandlerOf("collideUpdate", this))
        o.on(
            "collideUpdate",
            [this](const Args& a) {
                noteCollision(arg<GameObjPtr>(a, 0), argRef<Collision>(a, 1));
            },
            this);
}

void AreaComp::noteCollision(const GameObjPtr& other, Collision& col) {
    // A "collide" handler may detach this very area; it lives until the report is noted.
    const auto hold = weak_from_this().lock();
    Record* r = reportedRecord(other->id);
    if (!r) {
        Args args{other, col};
        object().trigger("collide", args);
        col = arg<Collision>(args, 1);
        // A "collide" handler may have reported the same pair meanwhile.
        r = findRecord(other->id);
        if (!r) r = &addRecord(other->id);
    }
    take(*r, col);
    markSeen(*r);
}

void AreaComp::markSeen(Record& r) {
    if (seen(r)) return;
    r.seenAt = seenGen_;
    ++seenCount_;
}

void AreaComp::take(Record& r, const Collision& col) {
    r.displacement = col.displacement;
    r.resolved = col.resolved;
    Pair& p = pairOf(r);
    // An object outside may have come in with a group it was given to while out of the scene.
    // Detached (by a "collide" handler, say), the area is outside.
    if (!outside_ || (obj && obj->exists())) {
        outside_ = false;
        // Only what changed: a report about the same pair would count references on both.
        if (p.source != col.source()) p.source = col.source();
        if (p.target != col.target()) p.target = col.target();
        // Ids are never given twice, so the object of `id` is the one reports name.
        r.named = p.source.get() == obj && p.target && p.target->id == r.id;
        return;
    }
    // Out of the scene, and met all the same by a pass that was under way when a handler
    // took it (or a group it was then given to) out.
    p = {nullptr, nullptr, col.source(), col.target()};
    r.named = false;
}

void AreaComp::letGo(Record& r) {
    Pair& p = pairOf(r);
    if (!p.source && !p.target) return;
    p = {nullptr, nullptr, p.source, p.target};
    r.named = false;
}

Collision AreaComp::collisionOf(const Record& r) const {
    const Pair& p = pairOf(r);
    if (p.source || p.target) return Collision(p.source, p.target, r.displacement, r.resolved);
    return Collision(p.leftSource.lock(), p.leftTarget.lock(), r.displacement, r.resolved);
}

bool AreaComp::noteCollision(const GameObjPtr& self, const GameObjPtr& other, int otherId,
                             Vec2 displacement, bool resolved) {
    if (Record* r = reportedRecord(otherId); r && r->named && self.get() == obj) {
        r->displacement = displacement;
        r->resolved = resolved;
        markSeen(*r);
        return resolved;
    }
    Collision col(self, other, displacement, resolved);
    noteCollision(other, col);
    return col.resolved;
}

void AreaComp::markResolved(int otherId) {
    if (Record* r = findRecord(otherId)) r->resolved = true;
}

// The source's record holds the report a handler is given, so a `resolveCollision` after this
// leaves the object where it is.
void Collision::preventResolution() {
    resolved = true;
    if (!source_ || !target_) return;
    if (auto* a = source_->c<AreaComp>("area")) a->markResolved(target_->id);
}

bool AreaComp::resolvedThisPass(int otherId) const {
    // Asked right after the pair's report, most often.
    const Record* r = next_ > 0 && next_ <= record_.size() && record_[next_ - 1].id == otherId
                          ? &record_[next_ - 1]
                          : findRecord(otherId);
    return r && seen(*r) && r->resolved;
}

void AreaComp::update() {
    if (seenCount_ < record_.size()) endCollisions();
    // Every record is unseen from here on.
    if (++seenGen_ == 0) seenGen_ = 1;
    seenCount_ = 0;
    next_ = 0;
}

void AreaComp::endCollisions() {
    // The ends are raised on the object even when a handler detaches this area meanwhile.
    const GameObjPtr self = object().shared_from_this();
    // Taken first: a handler may take this object out of the tree, and its record would
    // then let go of objects whose event is still to come.
    std::vector<std::pair<int, GameObjPtr>> ended;
    for (const Record& r : record_)
        if (!seen(r)) ended.emplace_back(r.id, collisionOf(r).target());
    for (auto& [id, target] : ended) {
        // Raised while the pair is still on record: its handlers see it colliding.
        if (target) self->trigger("collideEnd", {target});
        if (Record* r = findRecord(id)) eraseRecord(*r);
        target.reset(); // this may have been the last hold on it
    }
}

void AreaComp::destroy() {
    leftTree();
}

// Back in the tree, with its object or an ancestor: the record holds its objects again.
void AreaComp::enteredTree() {
    outside_ = false;
    for (Record& r : record_)
        if (Pair& p = pairOf(r); !p.source && !p.target) {
            take(r, collisionOf(r));
            p.leftSource.reset();
            p.leftTarget.reset();
        }
}

void AreaComp::leftTree() {
    outside_ = true;
    for (Record& r : record_)
        letGo(r);
}

void AreaComp::drawInspect() {
    const GameObj& o = object();
    if (!o.engine().canvas()) return;
    Canvas& canvas = *o.engine().canvas();
    const double width = 4 / canvas.viewportScale();
    canvas.pushTransform();
    canvas.pushScale(area.scale);
    canvas.pushTranslate(area.offset);
    canvas.drawOutline(localArea(), width, Color(0, 0, 255), anchorOf(o), isFixed(o));
    canvas.popTransform();
}

Shape AreaComp::localArea() const {
    if (area.shape) return *area.shape;
    if (auto r = object().renderArea()) return *r;
    throw std::runtime_error("Only support polygon and rect shapes for now");
}

Polygon AreaComp::worldArea() const {
    std::vector<Vec2> pts;
    worldPoints(pts);
    return Polygon(std::move(pts));
}

void AreaComp::worldPoints(std::vector<Vec2>& out) const {
    const GameObj& o = object();
    Mat4 m = o.transform;
    m.scale(area.scale);
    m.translate(area.offset);
    // A polygon of the area's own is read in place; one from the render area is a copy.
    std::optional<Shape> local;
    const Polygon* poly = area.shape ? std::get_if<Polygon>(&*area.shape) : nullptr;
    if (!poly) {
        local = localArea();
        poly = std::get_if<Polygon>(&*local);
    }
    if (poly) {
        out.assign(poly->pts.begin(), poly->pts.end());
    } else {
        const Rect r = std::get<Rect>(*local);
        const Vec2 pt = anchorPtOf(o);
        m.translate({(pt.x + 1) * -0.5 * r.width, (pt.y + 1) * -0.5 * r.height});
        const auto corners = r.points();
        out.assign(corners.begin(), corners.end());
    }
    for (auto& p : out)
        p = m.multVec2(p);
}

Polygon AreaComp::screenArea() const {
    const GameObj& o = object();
    const Polygon w = worldArea();
    // Without graphics (none yet, or quit) the camera reads as the identity, as toScreen does.
    const Canvas* canvas = o.engine().canvas();
    if (isFixed(o) || !canvas) return w;
    return w.transform(canvas->cameraTransform());
}

bool AreaComp::hasPoint(Vec2 p) const {
    worldPoints(hoverPts_);
    return testPolygonPoint(hoverPts_, p);
}

bool AreaComp::isHovering() const {
    const GameObj& o = object();
    EngineCore& e = o.engine();
    const Vec2 mouse = isFixed(o)   ? e.mousePos()
                       : e.canvas() ? e.canvas()->toWorld(e.mousePos())
                                    : e.mousePos();
    return hasPoint(mouse);
}

bool AreaComp::isClicked() const {
    return object().engine().isMousePressed("left") && isHovering();
}

EventController AreaComp::onClick(std::function<void()> fn) {
    // An engine event: it may outlive the object as well as the area.
    GameObj& self = object();
    auto ctrl =
        self.engine().onMousePress("left", [weak = self.weak_from_this(), fn](const std::string&) {
            const GameObjPtr o = weak.lock();
            const AreaComp* a = o ? currentArea(*o) : nullptr;
            if (a && a->isHovering()) fn();
        });
    return self.cancelOnDestroy(ctrl);
}

EventController AreaComp::onHover(std::function<void()> fn) {
    return watchHover(*this, hoverBegins(std::move(fn)));
}

EventController AreaComp::onHoverUpdate(std::function<void()> fn) {
    return watchHover(*this, [fn](bool&, bool hovering) {
        if (hovering) fn();
    });
}

EventController AreaComp::onHoverEnd(std::function<void()> fn) {
    return watchHover(*this, [fn](bool& flag, bool hovering) {
        if (flag && !hovering) {
            flag = false;
            fn();
        } else if (!flag) {
            flag = hovering;
        }
    });
}

namespace {
EventController onCollideEvent(GameObj& o, const std::string& ev, std::optional<std::string> tag,
                               AreaComp::CollideFn fn) {
    return o.on(ev, [tag, fn](const Args& a) {
        const GameObjPtr other = argObj(a);
        if (tag && !other->is(*tag)) return;
        fn(other, argRef<Collision>(a, 1));
    });
}
} // namespace

EventController AreaComp::onCollide(CollideFn fn) {
    return onCollideEvent(object(), "collide", std::nullopt, std::move(fn));
}
EventController AreaComp::onCollide(const std::string& tag, CollideFn fn) {
    return onCollideEvent(object(), "collide", tag, std::move(fn));
}
EventController AreaComp::onCollideUpdate(CollideFn fn) {
    return onCollideEvent(object(), "collideUpdate", std::nullopt, std::move(fn));
}
EventController AreaComp::onCollideUpdate(const std::string& tag, CollideFn fn) {
    return onCollideEvent(object(), "collideUpdate", tag, std::move(fn));
}
EventController AreaComp::onCollideEnd(CollideEndFn fn) {
    return object().on("collideEnd", [fn](const Args& a) { fn(argObj(a)); });
}
EventController AreaComp::onCollideEnd(const std::string& tag, CollideEndFn fn) {
    return object().on("collideEnd", [tag, fn](const Args& a) {
        const GameObjPtr other = argObj(a);
        if (other->is(tag)) fn(other);
    });
}

AreaComp::Record* AreaComp::findRecord(int id) {
    if (record_.size() <= kListed) {
        for (Record& r : record_)
            if (r.id == id) return &r;
        return nullptr;
    }
    const uint32_t at = recordAt_.find(id);
    return at == IdIndex::kNone ? nullptr : &record_[at];
}

AreaComp::Record& AreaComp::addRecord(int id) {
    // Room and the index first, so that the lists stay in step if memory runs out.
    if (record_.size() == record_.capacity()) record_.reserve(2 * record_.size() + 1);
    if (pairs_.size() == pairs_.capacity()) pairs_.reserve(2 * pairs_.size() + 1);
    const auto at = static_cast<uint32_t>(record_.size());
    if (at == kListed) indexRecords();
    if (at >= kListed) recordAt_.insert(id, at);
    pairs_.emplace_back();
    return record_.emplace_back(Record{id, 0, {}, false, false});
}

void AreaComp::eraseRecord(const Record& r) {
    // The list keeps the order in which the pairs first collided; the records after it
    // move down by one.
    const auto at = static_cast<std::size_t>(&r - record_.data());
    if (seen(r)) --seenCount_;
    record_.erase(record_.begin() + static_cast<std::ptrdiff_t>(at));
    pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(at));
    if (record_.size() > kListed)
        indexRecords();
    else
        recordAt_.clear();
}

AreaComp::Record* AreaComp::reportedRecord(int id) {
    if (next_ < record_.size() && record_[next_].id == id) return &record_[next_++];
    Record* r = findRecord(id);
    if (r) next_ = uint32_t(r - record_.data()) + 1;
    return r;
}

const AreaComp::Record* AreaComp::findRecord(int id) const {
    return const_cast<AreaComp*>(this)->findRecord(id);
}

std::optional<Collision> AreaComp::checkCollision(const GameObj& other) const {
    const Record* r = findRecord(other.id);
    if (!r) return std::nullopt;
    return collisionOf(*r);
}

std::vector<Collision> AreaComp::getCollisions() const {
    std::vector<Collision> out;
    for (const Record& r : record_)
        out.push_back(collisionOf(r));
    return out;
}

bool AreaComp::isColliding(const GameObj& other) const {
    return findRecord(other.id) != nullptr;
}

bool AreaComp::isOverlapping(const GameObj& other) const {
    const Record* r = findRecord(other.id);
    return r && !(r->displacement.x == 0 && r->displacement.y == 0);
}

void AreaComp::resolveCollision(const GameObj& other) {
    Record* r = findRecord(other.id);
    if (!r || r->resolved) return;
    if (Vec2* p = object().getMember<Vec2>("pos")) *p = *p + r->displacement;
    r->resolved = true;
}

std::shared_ptr<AreaComp> area(AreaOpt opt) {
    return std::make_shared<AreaComp>(std::move(opt));
}

void forgetAllCollisions(GameObj& root) {
    for (const GameObjPtr& o : root.get({}, true))
        if (auto* a = o->c<AreaComp>("area")) a->forgetCollisions();
}

bool isFixed(const GameObj& obj) {
    for (const GameObj* o = &obj; o; o = o->parent())
        if (o->memberOr<bool>("fixed", false)) return true;
    return false;
}

} // namespace mogu
