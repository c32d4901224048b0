#pragma once

#include "engine/media/gfx/gfx_context.h"
#include "engine/media/gfx/shader.h"
#include "engine/media/gfx/texture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace mogu {

// A box of target pixels, [x0, x1) x [y0, y1), rows bottom-up as the GL counts them.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : 1LL * (x1 - x0) * (y1 - y0); }
    bool operator==(const PixelBox&) const = default;
};

PixelBox unite(const PixelBox& a, const PixelBox& b);
PixelBox intersect(const PixelBox& a, const PixelBox& b);

// One draw call as the batch renderer sends it: the triangles and every piece of state that
// decides their pixels. The stamps say which texture content and which shader were used.
struct Batch {
    GLenum primitive = GL_TRIANGLES;
    std::vector<float> verts;
    std::vector<uint16_t> indices;
    Shader* shader = nullptr;
    Texture* tex = nullptr;
    uint64_t shaderStamp = 0;
    uint64_t texStamp = 0;
    Uniform uniform;
    bool blend = true;
    std::optional<Viewport> scissor;
    Viewport viewport;
    // Every target pixel the triangles may touch.
    PixelBox box;
    // Whether each triangle lands where its vertices say: not when user code may move them.
    bool placed = true;

    // Whether the two draw with the same state, whatever their triangles.
    bool sameState(const Batch& o) const;
};

// The pixels triangles whose vertices (`stride` floats each, clip x and y first) may touch
// under the viewport: the box of the vertices with a pixel of margin against rounding.
PixelBox pixelBox(const float* verts, std::size_t count, int stride, const Viewport& vp);

} // namespace mogu
