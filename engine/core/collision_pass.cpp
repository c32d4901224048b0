#include "engine/core/collision_pass.h"

#include "engine/core/area.h"
#include "engine/core/event.h"
#include "engine/core/game_obj.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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

// A margin far above rounding: boxes this far apart leave no doubt for the full test.
constexpr double kMargin = 1e-6;

bool apart(const Rect& a, const Rect& b) {
    return a.pos.x > b.pos.x + b.width + kMargin || b.pos.x > a.pos.x + a.width + kMargin ||
           a.pos.y > b.pos.y + b.height + kMargin || b.pos.y > a.pos.y + a.height + kMargin;
}

// The nearest float at or below `d`, and at or above it (NaN stays NaN, and fails every
// comparison, so it never turns a pair away).
float floatBelow(double d) {
    const float f = static_cast<float>(d);
    return double(f) > d ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}
float floatAbove(double d) {
    const float f = static_cast<float>(d);
    return double(f) < d ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

// A column or row of the grid. Boxes past what a long counts share the outermost cells, where
// the full test still tells them apart. NaN gives the far edge: a larger reach only tests more.
long cellIndex(double v) {
    constexpr double kEdge = 0x1p62;
    return std::isnan(v) ? long(kEdge) : long(std::clamp(v, -kEdge, kEdge));
}

size_t cellHash(long x, long y) {
    return size_t(x) * 73856093u ^ size_t(y) * 19349663u;
}

} // namespace

SatShape CollisionPass::Entry::world() const {
    if (count <= kInPlace)
        return {{pts.data(), count}, {axes.data(), count}, {extents.data(), count}};
    return {spill->pts, spill->axes, spill->extents};
}

std::optional<Vec2> CollisionPass::overlap(const Entry& a, const Entry& b) {
    // Convex shapes whose boxes are apart are apart, and the separating-axis test finds
    // it; most pairs sharing a cell end here.
    if (a.convex && b.convex && apart(a.box, b.box)) return std::nullopt;
    return sat(a.world(), b.world());
}

void CollisionPass::run(GameObj& root, double cellSize) {
    size_ = cellSize;
    visited_ = 0;
    // The grid follows the scene instead of growing with every place objects have been.
    if (cells_.size() > 2 * cellsUsed_ + 64) dropUnusedCells();
    ++pass_;
    cellsUsed_ = 0;
    passCalls_ = Event::outsideCalls();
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

void CollisionPass::dropUnusedCells() {
    std::erase_if(cells_, [this](const Cell& c) { return c.pass != pass_; });
    placeCells(2 * (cells_.size() + 1));
}

void CollisionPass::placeCells(size_t slots) {
    size_t n = 64;
    while (n < slots)
        n *= 2;
    slots_.assign(n, 0);
    for (size_t i = 0; i < cells_.size(); ++i) {
        size_t at = cellHash(cells_[i].x, cells_[i].y) & (n - 1);
        while (slots_[at])
            at = (at + 1) & (n - 1);
        slots_[at] = uint32_t(i + 1);
    }
}

uint32_t CollisionPass::cell(long x, long y) {
    // At most half full, so a probe always ends at a free slot.
    if (2 * (cells_.size() + 1) > slots_.size()) placeCells(4 * (cells_.size() + 1));
    const size_t mask = slots_.size() - 1;
    size_t at = cellHash(x, y) & mask;
    while (const uint32_t i = slots_[at]) {
        Cell& c = cells_[i - 1];
        if (c.x == x && c.y == y) return i - 1;
        at = (at + 1) & mask;
    }
    slots_[at] = uint32_t(cells_.size() + 1);
    cells_.push_back(Cell{x, y, 0, {}});
    return uint32_t(cells_.size() - 1);
}

void CollisionPass::visit(GameObj& obj, const Mat4& parent) {
    Mat4 m = parent;
    if (const Vec2* p = obj.getMember<Vec2>("pos")) m.translate(*p);
    if (const Vec2* s = obj.getMember<Vec2>("scale")) m.scale(*s);
    if (const double* a = obj.getMember<double>("angle"); a && *a != 0) m.rotate(*a);
    obj.transform = m;
    if (!obj.paused())
        if (auto* area = areaOf(obj)) {
            if (visited_ == entries_.size()) {
                entries_.emplace_back();
                marks_.emplace_back();
            }
            marks_[visited_] = Mark{0, 0, 0, 0, kNotPlain, UINT32_MAX};
            Entry& e = entries_[visited_++];
            e.areaStamp = obj.componentsStamp();
            e.stampedArea = area;
            e.obj = obj.shared_from_this();
            e.id = obj.id;
            lookUp(e, area);
            test(visited_ - 1);
        }
    // A copy: collision handlers may change the tree. A child they removed, or moved under
    // another parent, is not visited here.
    const auto children = obj.children();
    for (const auto& child : children)
        if (child->parent() == &obj) visit(*child, m);
}

AreaComp* CollisionPass::areaOf(const GameObj& obj) {
    if (visited_ < entries_.size())
        if (const Entry& e = entries_[visited_]; e.areaStamp == obj.componentsStamp())
            return e.stampedArea;
    return obj.c<AreaComp>("area");
}

void CollisionPass::lookUp(Entry& e, AreaComp* area) {
    e.area = area;
    e.exists = e.obj->exists();
    e.hasWorld = false;
    e.stamp = Event::outsideCalls();
}

bool CollisionPass::refresh(Entry& e) {
    if (e.stamp != Event::outsideCalls()) lookUp(e, e.obj->c<AreaComp>("area"));
    return e.area != nullptr;
}

// Raises "collideUpdate" on `to`; when the area's own bookkeeping is the only handler, it
// runs directly, without packing the arguments. Gives the report's resolved flag as its
// handlers left it.
bool CollisionPass::report(Entry& to, const Entry& other, Vec2 displacement, bool resolved) {
    const uint64_t changes = Event::handlerChanges();
    if (to.directFor != to.area || to.directAt != changes) {
        to.direct = to.obj->onlyHandlerOf("collideUpdate", to.area);
        to.directFor = to.area;
        to.directAt = changes;
    }
    if (to.direct)
        return to.area->noteCollision(to.obj, other.obj, other.id, displacement, resolved);
    Args args{other.obj, Collision(to.obj, other.obj, displacement, resolved)};
    to.obj->trigger("collideUpdate", args);
    const bool prevented = arg<Collision>(args, 1).resolved;
    // A handler after the bookkeeping may have set the flag itself, not through the record.
    if (prevented && refresh(to)) to.area->markResolved(other.id);
    return prevented;
}

CollisionPass::Entry& CollisionPass::withWorld(Entry& e) {
    if (!e.hasWorld) {
        e.area->worldPoints(points_);
        const size_t n = points_.size();
        std::span<Vec2> pts, axes;
        std::span<SatExtent> extents;
        if (n <= Entry::kInPlace) {
            // The same points as last worked out here give the same box, convexity and axes,
            // which are kept: most objects have not moved since the last pass.
            if (e.derived && e.count == n &&
                std::memcmp(e.pts.data(), points_.data(), n * sizeof(Vec2)) == 0) {
                e.hasWorld = true;
                return e;
            }
            pts = {e.pts.data(), n};
            axes = {e.axes.data(), n};
            extents = {e.extents.data(), n};
        } else {
            if (!e.spill) e.spill = std::make_unique<Entry::Spill>();
            e.spill->pts.resize(n);
            e.spill->axes.resize(n);
            e.spill->extents.resize(n);
            pts = e.spill->pts;
            axes = e.spill->axes;
            extents = e.spill->extents;
        }
        e.derived = false;
        std::copy(points_.begin(), points_.end(), pts.begin());
        e.box = bounds(pts);
        e.convex = isConvex(pts);
        satAxes(pts, axes, extents);
        e.count = uint32_t(n);
        e.derived = n <= Entry::kInPlace;
        e.hasWorld = true;
    }
    return e;
}

uint32_t CollisionPass::callsInPass() const {
    const uint64_t calls = Event::outsideCalls() - passCalls_;
    return calls < kNotPlain ? uint32_t(calls) : kNotPlain;
}

void CollisionPass::takeMark(size_t index) {
    const Entry& e = entries_[index];
    Mark& m = marks_[index];
    if (!e.hasWorld || e.stamp != Event::outsideCalls()) {
        m.plainAt = kNotPlain;
        return;
    }
    const Rect& b = e.box;
    m.x0 = floatBelow(b.pos.x);
    m.y0 = floatBelow(b.pos.y);
    m.x1 = floatAbove(b.pos.x + b.width + kMargin);
    m.y1 = floatAbove(b.pos.y + b.height + kMargin);
    const bool plain = e.convex && e.exists && !e.obj->paused() && e.area->collisionIgnore.empty();
    m.plainAt = plain ? callsInPass() : kNotPlain;
}

void CollisionPass::test(size_t self) {
    Entry& me = entries_[self];
    const Rect box = withWorld(me).box;
    // A box that is not finite (a NaN or infinite position or size) lies in no cell, so it
    // meets nothing; nor does one whose column or row is 0 / 0, with a cell size of 0.
    const double left = box.pos.x / size_, right = (box.pos.x + box.width) / size_;
    const double top = box.pos.y / size_, bottom = (box.pos.y + box.height) / size_;
    if (!std::isfinite(box.pos.x) || !std::isfinite(box.pos.y) || !std::isfinite(box.width) ||
        !std::isfinite(box.height) || std::isnan(left) || std::isnan(right) || std::isnan(top) ||
        std::isnan(bottom))
        return;
    const long x0 = cellIndex(std::floor(left));
    const long x1 = cellIndex(std::ceil(right));
    const long y0 = cellIndex(std::floor(top));
    const long y1 = cellIndex(std::ceil(bottom));
    // The cells the box itself reaches, its far sides past the margin of the box test. An
    // object claims one more column and row than that whenever its box ends inside a cell;
    // two plain objects meet first in the lowest column and row they share, which is one
    // that both boxes reach when they are near enough to overlap.
    const long reachX =
        std::min(x1, cellIndex(std::floor((box.pos.x + box.width + kMargin) / size_)));
    const long reachY =
        std::min(y1, cellIndex(std::floor((box.pos.y + box.height + kMargin) / size_)));
    // The cells are found first, and their lists fetched together rather than one by one.
    near_.clear();
    nearReached_.clear();
    for (long x = x0; x <= x1; ++x)
        for (long y = y0; y <= y1; ++y) {
            near_.push_back(cell(x, y));
            nearReached_.push_back(x <= reachX && y <= reachY);
        }
    for (const uint32_t n : near_) {
        Cell& c = cells_[n];
        if (c.pass != pass_) {
            c.pass = pass_;
            c.items.clear();
            ++cellsUsed_;
        }
        __builtin_prefetch(c.items.data());
    }
    // Cells, or their first items, looked at the quick way below; what they passed over
    // counts as tested once any object is looked at in full.
    quick_.clear();
    // This object's mark, taken again only when what it reads may have changed: outside
    // calls, or its entry looked up again or given its world area.
    uint64_t markAt = 0, markStamp = 0;
    bool markWorld = false;
    for (size_t k = 0; k < near_.size(); ++k) {
        Cell& c = cells_[near_[k]];
        const bool mineReached = nearReached_[k];
        // This object as the box test sees it; taken again after outside calls.
        uint64_t mineAt = 0;
        bool minePlain = false;
        const auto plainNow = [&] {
            const uint64_t now = Event::outsideCalls();
            if (mineAt != now + 1) {
                mineAt = now + 1;
                minePlain =
                    me.hasWorld && me.stamp == now && me.convex && me.area->collisionIgnore.empty();
            }
            return minePlain;
        };
        const Rect& mine = me.box;
        // Tests the object of entry `index` against this one, as the pass does; false when a
        // handler took this object's area away.
        const auto meet = [&](uint32_t index) {
            Mark& other = marks_[index];
            if (other.testedBy == self) return true;
            Entry& them = entries_[index];
            // While nothing has changed either object since their marks were taken, the
            // checks below hold as they did then: both are in the scene, neither is
            // paused or ignores tags, and their areas are current and convex.
            const uint32_t calls = callsInPass();
            if (plainNow() && calls != kNotPlain && other.plainAt == calls) {
                // The full test would find them apart by their boxes alone.
                if (mine.pos.x > other.x1 || other.x0 > mine.pos.x + mine.width + kMargin ||
                    mine.pos.y > other.y1 || other.y0 > mine.pos.y + mine.height + kMargin) {
                    other.testedBy = uint32_t(self);
                    return true;
                }
            } else {
                if (them.obj->paused() || !refresh(them) || !them.exists) return true;
                if (!refresh(me)) return false;
                if ((!me.area->collisionIgnore.empty() && sharesIgnoredTag(*me.area, *them.obj)) ||
                    (!them.area->collisionIgnore.empty() && sharesIgnoredTag(*them.area, *me.obj)))
                    return true;
            }
            // An object that a handler moved under a parent still to come is visited again
            // there, and finds itself in the cells; it never meets itself.
            if (them.id == me.id) return true;
            if (auto d = overlap(withWorld(me), withWorld(them))) {
                // The reverse carries what those handlers resolved, on the report or the record.
                const bool resolved = report(me, them, *d, false) ||
                                      (refresh(me) && me.area->resolvedThisPass(them.id));
                if (refresh(them)) report(them, me, -*d, resolved);
            }
            marks_[index].testedBy = uint32_t(self);
            return true;
        };
        size_t i = 0;
        const size_t count = c.items.size();
        // While nothing has changed this object or any in the cell since their marks were
        // taken, a pair that does not share a cell both boxes reach is apart by its boxes,
        // and is passed over without a look at the other object's mark.
        const uint32_t calls = callsInPass();
        if (calls != kNotPlain && c.plainAt == calls && plainNow()) {
            if (mineReached)
                while (i < count) {
                    const uint32_t item = c.items[i++];
                    if (!(item & kReached)) continue;
                    if (!meet(item & ~kReached)) return;
                    if (callsInPass() != calls) break; // a handler ran: the rest in full
                }
            else
                i = count;
            quick_.push_back({uint32_t(k), uint32_t(i)});
        }
        if (i < count) {
            for (const auto [at, end] : quick_)
                for (size_t j = 0; j < end; ++j)
                    marks_[cells_[near_[at]].items[j] & ~kReached].testedBy = uint32_t(self);
            quick_.clear();
            for (; i < count; ++i)
                if (!meet(c.items[i] & ~kReached)) return;
        }
        const uint64_t now = Event::outsideCalls();
        if (markAt != now + 1 || markStamp != me.stamp || markWorld != me.hasWorld) {
            takeMark(self);
            markAt = now + 1;
            markStamp = me.stamp;
            markWorld = me.hasWorld;
        }
        // The cell is plain while every object in it was when it came.
        const uint32_t plainAt = marks_[self].plainAt;
        if (c.items.empty())
            c.plainAt = plainAt;
        else if (c.plainAt != plainAt)
            c.plainAt = kNotPlain;
        c.items.push_back(uint32_t(self) | (mineReached ? kReached : 0));
    }
}

void checkFrame(GameObj& root, double cellSize) {
    CollisionPass().run(root, cellSize);
}

} // namespace mogu
