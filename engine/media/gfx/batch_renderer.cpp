/*
 * Collects shapes in two CPU queues and turns each run of equal state into one `Batch`. `push`
 * appends and calls `flush` when the state changes or room runs out; `flush` snapshots the queues
 * and either draws the batch or only keeps it. Between `beginFrame` and `endFrame`, batches on the
 * recorded framebuffer go into the frame's list, others through a single scratch batch. `endFrame`
 * does not flush, so the caller has to flush before it for the last shapes to be part of the
 * record.
 */
#include "engine/media/gfx/batch_renderer.h"

#include <algorithm>
#include <cstdint>

namespace mogu {

// Both GL buffers get their full size once, and `draw` then only overwrites their start.
// `maxVertices` counts floats, not vertices: 65536 floats at 8 per vertex hold 8192 vertices, so
// every index fits 16 bits.
BatchRenderer::BatchRenderer(GfxContext& ctx, VertexFormat format, std::size_t maxVertices,
                             std::size_t maxIndices)
    : ctx_(ctx), format_(std::move(format)), maxVertices_(maxVertices), maxIndices_(maxIndices) {
    const auto& gl = ctx_.gl();
    gl.GenBuffers(1, &glVBuf_);
    ctx_.pushArrayBuffer(glVBuf_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(maxVertices_ * sizeof(float)), nullptr,
                  GL_DYNAMIC_DRAW);
    ctx_.popArrayBuffer();
    gl.GenBuffers(1, &glIBuf_);
    ctx_.pushElementArrayBuffer(glIBuf_);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(maxIndices_ * sizeof(uint16_t)),
                  nullptr, GL_DYNAMIC_DRAW);
    ctx_.popElementArrayBuffer();
    vqueue_.reserve(maxVertices_);
    iqueue_.reserve(maxIndices_);
}

void BatchRenderer::push(GLenum primitive, std::span<const float> verts,
                         std::span<const uint16_t> indices, Shader* shader, Texture* tex,
                         const Uniform& uniform, bool blend, std::optional<Viewport> scissor) {
    // Too large even for empty queues, so flushing would not help. The parts come back through
    // `push`, each within the limits.
    if (verts.size() > maxVertices_ || indices.size() > maxIndices_) {
        pushInParts(primitive, verts, indices, shader, tex, uniform, blend, scissor);
        return;
    }
    // The queued shapes belong to the old state, so they must be flushed before the cur* members
    // below are overwritten.
    if (primitive != curPrimitive_ || tex != curTex_ || shader != curShader_ ||
        curUniform_ != uniform || blend != curBlend_ || scissor != curScissor_ ||
        vqueue_.size() + verts.size() > maxVertices_ ||
        iqueue_.size() + indices.size() > maxIndices_)
        flush();
    // Shifts the shape's own indices to where its vertices land: with 16 floats queued the base is
    // 2, and 0, 1, 2 become 2, 3, 4.
    const auto base = static_cast<uint16_t>(vqueue_.size() / kStride);
    vqueue_.insert(vqueue_.end(), verts.begin(), verts.end());
    for (uint16_t i : indices)
        iqueue_.push_back(static_cast<uint16_t>(i + base));
    curPrimitive_ = primitive;
    curShader_ = shader;
    curTex_ = tex;
    curUniform_ = uniform;
    curBlend_ = blend;
    curScissor_ = scissor;
}

// A shape larger than the buffers (a polygon of thousands of points) goes as runs of whole
// primitives, each with the vertices it uses: the same pixels, in the same order.
void BatchRenderer::pushInParts(GLenum primitive, std::span<const float> verts,
                                std::span<const uint16_t> indices, Shader* shader, Texture* tex,
                                const Uniform& uniform, bool blend,
                                std::optional<Viewport> scissor) {
    const std::size_t unit = primitive == GL_TRIANGLES ? 3 : primitive == GL_LINES ? 2 : 1;
    const std::size_t count = verts.size() / kStride;
    const std::size_t roomVerts = maxVertices_ / kStride;
    // Rounded down to whole primitives: room for 100 indices takes 99 for triangles.
    const std::size_t roomIndices = maxIndices_ / unit * unit;
    std::vector<int32_t> local(count, -1); // a vertex's place in the run, -1: not in it
    std::vector<std::size_t> used;         // the run's vertices, in order of first use
    std::vector<float> partVerts;
    std::vector<uint16_t> partIndices;
    // Copies the run's vertices in the order of their new numbers and pushes them. Resetting only
    // the entries in `used` readies `local` for the next run without clearing it all.
    const auto send = [&] {
        partVerts.clear();
        for (std::size_t v : used) {
            partVerts.insert(partVerts.end(), verts.begin() + std::ptrdiff_t(v * kStride),
                             verts.begin() + std::ptrdiff_t((v + 1) * kStride));
            local[v] = -1;
        }
        push(primitive, partVerts, partIndices, shader, tex, uniform, blend, scissor);
        used.clear();
        partIndices.clear();
    };
    for (std::size_t at = 0; at + unit <= indices.size(); at += unit) {
        const auto one = indices.subspan(at, unit);
        // Indices past the vertices name nothing drawable: the primitive is left out.
        if (std::any_of(one.begin(), one.end(), [&](uint16_t i) { return i >= count; })) continue;
        // Vertices this primitive would add to the run; those already in it cost no room.
        const auto fresh = static_cast<std::size_t>(
            std::count_if(one.begin(), one.end(), [&](uint16_t i) { return local[i] < 0; }));
        // Has to come before the renumbering: a send empties the run, and the loop below then
        // copies shared vertices into the new one. Triangles 5, 6, 7 and 5, 7, 8 in one run become
        // 0, 1, 2 and 0, 2, 3.
        if (partIndices.size() + unit > roomIndices || used.size() + fresh > roomVerts) send();
        for (uint16_t i : one) {
            if (local[i] < 0) {
                local[i] = static_cast<int32_t>(used.size());
                used.push_back(i);
            }
            partIndices.push_back(static_cast<uint16_t>(local[i]));
        }
    }
    if (!partIndices.empty()) send();
}

void BatchRenderer::flush() {
    // `push` sets `curUniform_` together with `curPrimitive_`, so past this check it holds a
    // value.
    if (!curPrimitive_ || !curShader_ || vqueue_.empty() || iqueue_.empty()) return;
    // The framebuffer is read now, not when the shapes were pushed, so queued shapes must be
    // flushed before another one is bound.
    const bool onTarget = recording_ && ctx_.framebuffer() == target_;
    if (recording_ && !onTarget) strayed_ = true;
    Batch& b = onTarget ? nextRecord() : immediate_;
    b.primitive = *curPrimitive_;
    b.verts.assign(vqueue_.begin(), vqueue_.end());
    b.indices.assign(iqueue_.begin(), iqueue_.end());
    b.shader = curShader_;
    b.tex = curTex_;
    b.shaderStamp = curShader_->stamp();
    // Content stamps start at 1, so 0 can stand for no texture.
    b.texStamp = curTex_ ? curTex_->stamp() : 0;
    b.uniform = *curUniform_;
    b.blend = curBlend_;
    b.scissor = curScissor_;
    b.viewport = ctx_.viewport();
    constexpr int kAll = 1 << 30;
    b.placed = curShader_->plain();
    // The vertices bound the pixels only for triangles under a plain shader; anything else counts
    // as touching the whole target.
    b.box = b.primitive == GL_TRIANGLES && b.placed
                ? pixelBox(b.verts.data(), b.verts.size() / kStride, kStride, b.viewport)
                : PixelBox{-kAll, -kAll, kAll, kAll};
    if (!(onTarget && deferring_)) draw(b);
    // The cur* state stays, so a following push with the same state starts a new batch without
    // another flush.
    vqueue_.clear();
    iqueue_.clear();
    // Counts deferred batches too, at the time they are recorded.
    numDraws++;
}

// Uses the framebuffer and viewport current in the context: the batch's own `viewport` is not
// applied, so a caller drawing kept batches must have the right one set. The batch's shader and
// texture must still exist by then.
void BatchRenderer::draw(const Batch& b, const std::optional<PixelBox>& clip) {
    std::optional<PixelBox> cut = clip;
    if (b.scissor) {
        const PixelBox own{b.scissor->x, b.scissor->y, b.scissor->x + b.scissor->width,
                           b.scissor->y + b.scissor->height};
        // Both limits hold at once: a scissor of [0, 100) and a clip of [60, 200) leave [60, 100).
        cut = clip ? intersect(own, *clip) : own;
    }
    if (cut && cut->empty()) return;
    const auto& gl = ctx_.gl();
    ctx_.pushArrayBuffer(glVBuf_);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(b.verts.size() * sizeof(float)),
                     b.verts.data());
    ctx_.pushElementArrayBuffer(glIBuf_);
    gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                     static_cast<GLsizeiptr>(b.indices.size() * sizeof(uint16_t)),
                     b.indices.data());
    ctx_.setVertexFormat(format_);
    b.shader->bind();
    b.shader->send(b.uniform);
    if (b.tex) b.tex->bind();
    // Blending stays on between draws (code drawing with the GL directly may count on it).
    if (!b.blend) gl.Disable(GL_BLEND);
    if (cut) {
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(cut->x0, cut->y0, cut->x1 - cut->x0, cut->y1 - cut->y0);
    }
    gl.DrawElements(b.primitive, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_SHORT,
                    nullptr);
    if (cut) gl.Disable(GL_SCISSOR_TEST);
    if (!b.blend) gl.Enable(GL_BLEND);
    if (b.tex) b.tex->unbind();
    b.shader->unbind();
    ctx_.popArrayBuffer();
    ctx_.popElementArrayBuffer();
}

Batch& BatchRenderer::nextRecord() {
    // Records past `count_` are leftovers whose vectors get reused. Growing the list may move it,
    // so a returned reference or a `frame()` span holds only until the next record.
    if (count_ == frame_.size()) frame_.emplace_back();
    return frame_[count_++];
}

void BatchRenderer::beginFrame(GLuint target) {
    recording_ = true;
    deferring_ = true;
    strayed_ = false;
    target_ = target;
    count_ = 0;
}

void BatchRenderer::endFrame() {
    // Swapping keeps the older frame's storage for the next recording; `count_` must drop to 0,
    // since `frame_` now holds those old records.
    std::swap(frame_, last_);
    lastCount_ = count_;
    count_ = 0;
    recording_ = false;
    deferring_ = false;
}

void BatchRenderer::abandonFrame() {
    count_ = 0;
    // With no last frame to compare against, the next frame cannot take any pixel as unchanged.
    lastCount_ = 0;
    recording_ = false;
    deferring_ = false;
}

void BatchRenderer::free() {
    ctx_.deleteBuffer(glVBuf_);
    ctx_.deleteBuffer(glIBuf_);
}

} // namespace mogu
