#pragma once

#include "engine/core/shapes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace mogu {

class AreaComp;
class Collision;
class GameObj;
class Mat4;

// The collision pass: refreshes every object's world transform from the root, buckets area
// objects into a spatial hash grid of `cellSize` pixels and raises "collideUpdate" on both
// objects of every overlapping pair (the later-visited object first). The grid is rebuilt
// every pass; an instance only keeps its memory from pass to pass.
class CollisionPass {
  public:
    void run(GameObj& root, double cellSize);

  private:
    // One visited area object. Its world area is kept while no outside handler has run
    // since it was computed: only outside code can change what it depends on.
    // Entries are reused from pass to pass, so their lists keep their memory.
    struct Entry {
        std::shared_ptr<GameObj> obj; // held: handlers may drop objects mid-pass
        AreaComp* area;
        int id;        // the object's
        bool exists;   // in the scene
        bool hasWorld; // the world area below is current
        bool convex;   // the world area is
        Rect box;      // of the world area
        // The world area's points, with their axes and extents for the separating-axis test.
        // Up to a quad (nearly every area) they sit here, beside the rest of the entry, rather
        // than in blocks of their own that a crowded scene scatters over memory.
        static constexpr size_t kInPlace = 4;
        uint32_t count = 0;   // of points
        bool derived = false; // box, convex and the in-place axes follow from `pts`
        std::array<Vec2, kInPlace> pts, axes;
        std::array<SatExtent, kInPlace> extents;
        struct Spill {
            std::vector<Vec2> pts, axes;
            std::vector<SatExtent> extents;
        };
        std::unique_ptr<Spill> spill; // for more points
        SatShape world() const;
        uint64_t stamp; // outside calls when `area` and `exists` were looked up and `world`
                        // dropped
        // The area's bookkeeping is the only "collideUpdate" handler, so reports skip the
        // event. Looked up at a report, and kept from pass to pass for the same area while no
        // handler anywhere has changed: most areas have none, and a look at an object's
        // handlers reads memory a crowded scene has long pushed out of the caches.
        const AreaComp* directFor = nullptr;
        uint64_t directAt = 0; // handler changes when looked up
        bool direct = false;
        // The area the entry's object had when its components' stamp was `areaStamp`: the
        // same object most often fills the same entry pass after pass, and a look at its
        // components reads a block of their own.
        uint64_t areaStamp = 0;
        AreaComp* stampedArea = nullptr;
    };
    // An object as the cells see it: enough to turn away most objects met there without a
    // look at their entries, which a crowded scene would scatter over memory. The box is
    // rounded outward to floats, its far sides already past the margin of the box test.
    // Cells list only entry numbers, and these sit side by side, one per entry: an object's
    // copy in each of its cells made a crowded scene's lists outgrow the caches.
    struct Mark {
        float x0, y0, x1, y1;
        // Outside calls since the pass began when taken, if the object was plain then
        // (convex, in the scene, not paused, no tags to ignore); kNotPlain otherwise. The
        // box and the flag hold while the count is the same: nothing has changed the object
        // since, so they are what its entry would tell now.
        uint32_t plainAt;
        uint32_t testedBy; // the last entry tested against this one
    };
    static constexpr uint32_t kNotPlain = UINT32_MAX;
    struct Cell {
        long x, y;
        uint64_t pass; // the list is this pass's once stamped with it
        // Entry numbers, with kReached where the object's box itself reaches the cell.
        std::vector<uint32_t> items;
        // The outside calls at which every object in the list was plain when it came in;
        // kNotPlain if any was not, or they came at different counts.
        uint32_t plainAt = kNotPlain;
    };
    static constexpr uint32_t kReached = 1u << 31;

    void visit(GameObj& obj, const Mat4& parent);
    AreaComp* areaOf(const GameObj& obj);
    void test(size_t self);
    Entry& withWorld(Entry& e);
    static std::optional<Vec2> overlap(const Entry& a, const Entry& b);
    bool refresh(Entry& e);
    void lookUp(Entry& e, AreaComp* area);
    bool report(Entry& to, const Entry& other, Vec2 displacement, bool resolved);
    void takeMark(size_t index);
    // Outside calls since the pass began, as marks note them; kNotPlain once past what a
    // mark holds, so that no mark is trusted from then on.
    uint32_t callsInPass() const;
    uint32_t cell(long x, long y); // its number, made if new
    void dropUnusedCells();
    void placeCells(size_t slots);

    double size_ = 64;
    std::vector<Entry> entries_; // the first `visited_` are this pass's
    std::vector<Mark> marks_;    // per entry
    size_t visited_ = 0;
    uint64_t passCalls_ = 0; // outside calls when the pass began
    // The grid: cells keep their lists' memory from pass to pass, and those left unused go
    // once they outnumber the used ones. `slots_` is an open-addressed table of cell
    // numbers plus one (0: free), a power of two long.
    std::vector<Cell> cells_;
    std::vector<uint32_t> slots_;
    std::vector<uint32_t> near_;       // the cells of the object being tested
    std::vector<uint8_t> nearReached_; // by its box itself, per cell of `near_`
    // Cells of `near_`, by position, whose first items were looked at the quick way.
    struct Quick {
        uint32_t cell, end;
    };
    std::vector<Quick> quick_;
    std::vector<Vec2> points_; // a world area as its area gives it
    uint64_t pass_ = 0;
    size_t cellsUsed_ = 0; // by the last pass
};

// One pass with a fresh grid.
void checkFrame(GameObj& root, double cellSize);

} // namespace mogu
