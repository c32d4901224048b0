#include "engine/core/collision_pass.h"

#include "engine/core/area.h"
#include "engine/core/game_obj.h"

#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace mogu {

namespace {

bool sharesIgnoredTag(const AreaComp& a, const GameObj& other) {
    for (const auto& tag : a.collisionIgnore)
        if (other.is(tag)) return true;
    return false;
}

class Pass {
  public:
    explicit Pass(double cellSize) : size_(cellSize) {}

    void visit(GameObj& obj, const Mat4& parent) {
        Mat4 m = parent;
        if (const Vec2* p = obj.getMember<Vec2>("pos")) m.translate(*p);
        if (const Vec2* s = obj.getMember<Vec2>("scale")) m.scale(*s);
        if (const double* a = obj.getMember<double>("angle"); a && *a != 0) m.rotate(*a);
        obj.transform = m;
        if (!obj.paused())
            if (auto* area = obj.c<AreaComp>("area")) test(obj, *area);
        // A copy: collision handlers may change the tree.
        const auto children = obj.children();
        for (const auto& child : children)
            visit(*child, m);
    }

  private:
    void test(GameObj& obj, AreaComp& area) {
        // Handlers may move either object, so this object's area is only kept until one runs.
        std::optional<Polygon> selfArea = area.worldArea();
        const Rect box = selfArea->bbox();
        const long x0 = long(std::floor(box.pos.x / size_));
        const long x1 = long(std::ceil((box.pos.x + box.width) / size_));
        const long y0 = long(std::floor(box.pos.y / size_));
        const long y1 = long(std::ceil((box.pos.y + box.height) / size_));
        std::unordered_set<int> tested;
        const GameObjPtr self = obj.shared_from_this();
        for (long x = x0; x <= x1; ++x) {
            for (long y = y0; y <= y1; ++y) {
                auto& cell = grid_[{x, y}];
                for (size_t i = 0; i < cell.size(); ++i) {
                    const GameObjPtr other = cell[i];
                    if (other->paused() || !other->exists() || tested.count(other->id)) continue;
                    auto* otherArea = other->c<AreaComp>("area");
                    if (!otherArea || sharesIgnoredTag(area, *other) ||
                        sharesIgnoredTag(*otherArea, obj))
                        continue;
                    if (!selfArea) selfArea = area.worldArea();
                    if (auto d = sat(*selfArea, otherArea->worldArea())) {
                        selfArea.reset();
                        Collision col(self, other, *d);
                        obj.trigger("collideUpdate", {other, col});
                        // Handlers see their own copy; take back what they resolved.
                        Collision rev = col.reverse();
                        other->trigger("collideUpdate", {self, rev});
                    }
                    tested.insert(other->id);
                }
                cell.push_back(self);
            }
        }
    }

    double size_;
    struct CellHash {
        size_t operator()(const std::pair<long, long>& c) const {
            return std::hash<long>{}(c.first * 73856093L ^ c.second * 19349663L);
        }
    };
    std::unordered_map<std::pair<long, long>, std::vector<GameObjPtr>, CellHash> grid_;
};

} // namespace

void checkFrame(GameObj& root, double cellSize) {
    Pass pass(cellSize);
    pass.visit(root, Mat4());
}

} // namespace mogu
