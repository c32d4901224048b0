#include "engine/core/collision_pass.h"

#include "engine/core/area.h"
#include "engine/core/event.h"
#include "engine/core/game_obj.h"

#include <cmath>

namespace mogu {

namespace {

bool sharesIgnoredTag(const AreaComp& a, const GameObj& other) {
    for (const auto& tag : a.collisionIgnore)
        if (other.is(tag)) return true;
    return false;
}

// Every edge's line has all points on one side, the same side for every edge.
bool isConvex(std::span<const Vec2> p) {
    int side = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], edge = p[(i + 1) % p.size()] - a;
        for (const Vec2& q : p) {
            const double cross = edge.x * (q.y - a.y) - edge.y * (q.x - a.x);
            const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
            if (s == 0) continue;
            if (side == 0) side = s;
            if (s != side) return false;
        }
    }
    return true;
}

bool apart(const Rect& a, const Rect& b) {
    // A margin far above rounding: boxes this far apart leave no doubt for the full test.
    constexpr double kMargin = 1e-6;
    return a.pos.x > b.pos.x + b.width + kMargin || b.pos.x > a.pos.x + a.width + kMargin ||
           a.pos.y > b.pos.y + b.height + kMargin || b.pos.y > a.pos.y + a.height + kMargin;
}

} // namespace

std::optional<Vec2> CollisionPass::overlap(const Entry& a, const Entry& b) {
    // Convex shapes whose boxes are apart are apart, and the separating-axis test finds
    // it; most pairs sharing a cell end here.
    if (a.convex && b.convex && apart(a.box, b.box)) return std::nullopt;
    return sat(a.world, a.axes, b.world, b.axes);
}

void CollisionPass::run(GameObj& root, double cellSize) {
    size_ = cellSize;
    visited_ = 0;
    // The grid follows the scene instead of growing with every place objects have been.
    if (grid_.size() > 2 * cellsUsed_ + 64)
        std::erase_if(grid_, [this](const auto& cell) { return cell.second.pass != pass_; });
    ++pass_;
    cellsUsed_ = 0;
    // The pass holds no object past its end, even one cut short by a throwing handler.
    struct Release {
        CollisionPass& pass;
        ~Release() {
            for (size_t i = 0; i < pass.visited_; ++i)
                pass.entries_[i].obj.reset();
        }
    } release{*this};
    visit(root, Mat4());
}

void CollisionPass::visit(GameObj& obj, const Mat4& parent) {
    Mat4 m = parent;
    if (const Vec2* p = obj.getMember<Vec2>("pos")) m.translate(*p);
    if (const Vec2* s = obj.getMember<Vec2>("scale")) m.scale(*s);
    if (const double* a = obj.getMember<double>("angle"); a && *a != 0) m.rotate(*a);
    obj.transform = m;
    if (!obj.paused())
        if (auto* area = obj.c<AreaComp>("area")) {
            if (visited_ == entries_.size()) entries_.emplace_back();
            Entry& e = entries_[visited_++];
            e.obj = obj.shared_from_this();
            e.testedBy = SIZE_MAX;
            lookUp(e, area);
            test(visited_ - 1);
        }
    // A copy: collision handlers may change the tree.
    const auto children = obj.children();
    for (const auto& child : children)
        visit(*child, m);
}

void CollisionPass::lookUp(Entry& e, AreaComp* area) {
    e.area = area;
    e.exists = e.obj->exists();
    e.direct.reset();
    e.hasWorld = false;
    e.stamp = Event::outsideCalls();
}

bool CollisionPass::refresh(Entry& e) {
    if (e.stamp != Event::outsideCalls()) lookUp(e, e.obj->c<AreaComp>("area"));
    return e.area != nullptr;
}

// Raises "collideUpdate" on `to`; when the area's own bookkeeping is the only handler, it
// runs directly, without packing the arguments.
void CollisionPass::report(Entry& to, const Entry& other, Vec2 displacement, bool resolved) {
    if (!to.direct) to.direct = to.obj->onlyHandlerOf("collideUpdate", to.area);
    if (*to.direct)
        to.area->noteCollision(to.obj, other.obj, displacement, resolved);
    else
        to.obj->trigger("collideUpdate",
                        {other.obj, Collision(to.obj, other.obj, displacement, resolved)});
}

CollisionPass::Entry& CollisionPass::withWorld(Entry& e) {
    if (!e.hasWorld) {
        e.area->worldPoints(e.world);
        e.box = bounds(e.world);
        e.convex = isConvex(e.world);
        satAxes(e.world, e.axes);
        e.hasWorld = true;
    }
    return e;
}

void CollisionPass::test(size_t self) {
    Entry& me = entries_[self];
    const Rect box = withWorld(me).box;
    const long x0 = long(std::floor(box.pos.x / size_));
    const long x1 = long(std::ceil((box.pos.x + box.width) / size_));
    const long y0 = long(std::floor(box.pos.y / size_));
    const long y1 = long(std::ceil((box.pos.y + box.height) / size_));
    for (long x = x0; x <= x1; ++x) {
        for (long y = y0; y <= y1; ++y) {
            Cell& cell = grid_[{x, y}];
            if (cell.pass != pass_) {
                cell.pass = pass_;
                cell.entries.clear();
                ++cellsUsed_;
            }
            for (const size_t index : cell.entries) {
                Entry& other = entries_[index];
                if (other.testedBy == self || other.obj->paused() || !refresh(other) ||
                    !other.exists)
                    continue;
                if (!refresh(me)) return; // a handler took this object's area away
                if ((!me.area->collisionIgnore.empty() && sharesIgnoredTag(*me.area, *other.obj)) ||
                    (!other.area->collisionIgnore.empty() &&
                     sharesIgnoredTag(*other.area, *me.obj)))
                    continue;
                if (auto d = overlap(withWorld(me), withWorld(other))) {
                    report(me, other, *d, false);
                    // The reverse carries what those handlers resolved on the record.
                    const bool resolved = refresh(me) && me.area->resolvedThisPass(*other.obj);
                    if (refresh(other)) report(other, me, -*d, resolved);
                }
                other.testedBy = self;
            }
            cell.entries.push_back(self);
        }
    }
}

void checkFrame(GameObj& root, double cellSize) {
    CollisionPass().run(root, cellSize);
}

} // namespace mogu
