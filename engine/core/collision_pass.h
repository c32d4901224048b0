#pragma once

#include "engine/core/shapes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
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
        bool exists;             // in the scene
        bool hasWorld;           // `world`, `box`, `convex` and `axes` are current
        std::vector<Vec2> world; // the world area's points
        Rect box;                // of `world`
        bool convex;             // `world` is
        SatAxes axes;            // of `world`, for the separating-axis test
        // The area's bookkeeping is the only "collideUpdate" handler, so reports skip the
        // event; looked up at the first report, as most areas have none.
        std::optional<bool> direct;
        uint64_t stamp; // outside calls when `area`, `exists` and `direct` were looked up and
                        // `world` dropped
        size_t testedBy;
    };
    struct CellHash {
        size_t operator()(const std::pair<long, long>& c) const {
            return size_t(c.first) * 73856093u ^ size_t(c.second) * 19349663u;
        }
    };

    void visit(GameObj& obj, const Mat4& parent);
    void test(size_t self);
    Entry& withWorld(Entry& e);
    static std::optional<Vec2> overlap(const Entry& a, const Entry& b);
    bool refresh(Entry& e);
    void lookUp(Entry& e, AreaComp* area);
    void report(Entry& to, const Entry& other, Vec2 displacement, bool resolved);

    double size_ = 64;
    std::vector<Entry> entries_; // the first `visited_` are this pass's
    size_t visited_ = 0;
    // A cell's list is this pass's once stamped with it; cells keep their lists' memory
    // from pass to pass, and those left unused go once they outnumber the used ones.
    struct Cell {
        uint64_t pass = 0;
        std::vector<size_t> entries;
    };
    std::unordered_map<std::pair<long, long>, Cell, CellHash> grid_;
    uint64_t pass_ = 0;
    size_t cellsUsed_ = 0; // by the last pass
};

// One pass with a fresh grid.
void checkFrame(GameObj& root, double cellSize);

} // namespace mogu
