/*
 * Compares two recorded lists of draw calls and gathers the boxes of pixels where their results
 * can differ. Calls are paired by position; a pair adds nothing, the boxes of its changed
 * triangles, or the union of both calls' boxes. The boxes go through one BoxSet, which clips them
 * to the target, joins neighbours and limits their number.
 */
#include "engine/media/gfx/frame_damage.h"

#include "engine/media/gfx/batch_renderer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace mogu {

namespace {

constexpr int kStride = BatchRenderer::kStride;

// Compares bits, not values, so 0.0 and -0.0 count as different, which costs a redraw but misses
// nothing. The index must already be checked against both vertex arrays.
bool sameVertex(const Batch& a, const Batch& b, uint16_t i) {
    const std::size_t at = static_cast<std::size_t>(i) * kStride;
    return std::memcmp(a.verts.data() + at, b.verts.data() + at, kStride * sizeof(float)) == 0;
}

// A triangle's vertices need not be neighbours in verts, so they are packed together before
// pixelBox reads three in a row.
PixelBox triangleBox(const Batch& b, const uint16_t* tri) {
    float corners[3 * kStride];
    for (int k = 0; k < 3; ++k)
        std::memcpy(corners + k * kStride, b.verts.data() + std::size_t(tri[k]) * kStride,
                    kStride * sizeof(float));
    return pixelBox(corners, 3, kStride, b.viewport);
}

// The boxes where two draw calls with the same state and the same triangle list differ: the
// triangles with a vertex that moved or changed, as they were and as they are.
template <class Add> void triangleChanges(const Batch& before, const Batch& now, Add add) {
    // One count serves both calls, since the caller only comes here when their vertex arrays are
    // equally long.
    const std::size_t nVerts = now.verts.size() / kStride;
    for (std::size_t t = 0; t + 2 < now.indices.size(); t += 3) {
        const uint16_t* tri = now.indices.data() + t;
        // An index past the vertices cannot be read, so both whole boxes are added; they cover the
        // remaining triangles too.
        if (tri[0] >= nVerts || tri[1] >= nVerts || tri[2] >= nVerts) {
            add(unite(before.box, now.box));
            return;
        }
        if (sameVertex(before, now, tri[0]) && sameVertex(before, now, tri[1]) &&
            sameVertex(before, now, tri[2]))
            continue;
        add(unite(triangleBox(before, tri), triangleBox(now, tri)));
    }
}

// Between calls to add, the boxes lie within the target, no two of them touch, and there are at
// most max_. Once whole_ is set the target is the only box and further boxes are ignored.
class BoxSet {
  public:
    BoxSet(const PixelBox& target, std::size_t maxBoxes) : target_(target), max_(maxBoxes) {}

    void add(PixelBox b) {
        b = intersect(b, target_);
        if (b.empty() || whole_) return;
        // Boxes that touch become one: drawing their union costs no more.
        for (std::size_t i = 0; i < boxes_.size();) {
            if (!intersect(grow(boxes_[i]), b).empty()) {
                b = unite(b, boxes_[i]);
                boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(i));
                // The union is larger than b was and may now touch a box already passed, so the
                // search starts over.
                i = 0;
            } else {
                ++i;
            }
        }
        boxes_.push_back(b);
        // Each merge takes two boxes out and puts at most one back, so the loop ends. It needs
        // max_ to be at least 1, as a merge needs two boxes.
        while (boxes_.size() > max_)
            mergeClosest();
        // The boxes do not overlap, so the sum is the area covered. On a 100 by 100 target, 7500
        // pixels reach the limit: 30000 against 30000.
        long long area = 0;
        for (const auto& box : boxes_)
            area += box.area();
        // Past this, one pass over everything is cheaper than several over most of it.
        if (area * 4 >= target_.area() * 3) {
            whole_ = true;
            boxes_ = {target_};
        }
    }
    std::vector<PixelBox> take() { return std::move(boxes_); }

  private:
    static PixelBox grow(const PixelBox& b) { return {b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1}; }

    void mergeClosest() {
        std::size_t bi = 0, bj = 1;
        long long best = std::numeric_limits<long long>::max();
        for (std::size_t i = 0; i < boxes_.size(); ++i)
            for (std::size_t j = i + 1; j < boxes_.size(); ++j) {
                // The pixels the union adds: two 10 by 10 boxes in a row, 10 apart, cost 300 - 100
                // - 100 = 100.
                const long long cost =
                    unite(boxes_[i], boxes_[j]).area() - boxes_[i].area() - boxes_[j].area();
                if (cost < best) {
                    best = cost;
                    bi = i;
                    bj = j;
                }
            }
        const PixelBox merged = unite(boxes_[bi], boxes_[bj]);
        // bj is always above bi, so erasing it first leaves bi pointing at the same box.
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bj));
        boxes_[bi] = merged;
        // A merged box may now touch another.
        const PixelBox again = boxes_[bi];
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bi));
        add(again);
    }

    PixelBox target_;
    std::size_t max_;
    bool whole_ = false;
    std::vector<PixelBox> boxes_;
};

} // namespace

std::vector<PixelBox> frameDamage(std::span<const Batch> before, std::span<const Batch> now,
                                  const PixelBox& target, std::size_t maxBoxes) {
    BoxSet boxes(target, std::max<std::size_t>(maxBoxes, 1));
    auto add = [&boxes](const PixelBox& b) { boxes.add(b); };
    // A call inserted early shifts the later ones against each other: the boxes grow, but still
    // hold the changes.
    const std::size_t common = std::min(before.size(), now.size());
    for (std::size_t i = 0; i < common; ++i) {
        const Batch& a = before[i];
        const Batch& b = now[i];
        if (!a.sameState(b)) {
            // The old box is needed to erase what was there, the new one to draw what is there
            // now.
            add(unite(a.box, b.box));
        } else if (a.verts == b.verts && a.indices == b.indices) {
            continue;
        } else if (a.primitive == GL_TRIANGLES && b.placed && a.indices == b.indices &&
                   a.verts.size() == b.verts.size()) {
            triangleChanges(a, b, add);
        } else {
            add(unite(a.box, b.box));
        }
    }
    for (std::size_t i = common; i < before.size(); ++i)
        add(before[i].box);
    for (std::size_t i = common; i < now.size(); ++i)
        add(now[i].box);
    return boxes.take();
}

} // namespace mogu
