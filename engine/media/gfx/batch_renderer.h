#pragma once

#include "engine/media/gfx/batch.h"
#include "engine/media/gfx/gfx_context.h"
#include "engine/media/gfx/shader.h"
#include "engine/media/gfx/texture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace mogu {

// Gathers triangles and draws runs that share primitive, texture, shader and uniforms with one
// draw call. While a frame is recorded, the draw calls made on its target are kept, so that
// the next frame can tell which pixels it changes; while it is deferred, they are kept
// instead of drawn, for the caller to draw once it knows which pixels need it.
class BatchRenderer {
  public:
    static constexpr int kStride = 8;
    static constexpr std::size_t kMaxVertices = 65536; // floats
    static constexpr std::size_t kMaxIndices = 12288;

    BatchRenderer(GfxContext& ctx, VertexFormat format, std::size_t maxVertices = kMaxVertices,
                  std::size_t maxIndices = kMaxIndices);
    ~BatchRenderer() { free(); }
    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    // Queues vertex floats (kStride per vertex) and indices relative to them. Flushes first
    // when the state changes or the queues would overflow. Without `blend` the fragments
    // replace what is under them; with a `scissor` (target pixels) none outside it is drawn.
    void push(GLenum primitive, std::span<const float> verts, std::span<const uint16_t> indices,
              Shader* shader, Texture* tex = nullptr, const Uniform& uniform = {},
              bool blend = true, std::optional<Viewport> scissor = std::nullopt);
    void flush();
    void free();
    // Sends one draw call, none of its pixels outside `clip` when given.
    void draw(const Batch& b, const std::optional<PixelBox>& clip = std::nullopt);

    // Starts recording a frame drawn on the framebuffer `target`, deferred.
    void beginFrame(GLuint target);
    bool deferring() const { return deferring_; }
    // From now on the frame's draw calls are sent as they come (and still recorded).
    void stopDeferring() { deferring_ = false; }
    // Whether a draw call went to another framebuffer during the frame.
    bool strayed() const { return strayed_; }
    std::span<const Batch> frame() const { return {frame_.data(), count_}; }
    std::span<const Batch> lastFrame() const { return {last_.data(), lastCount_}; }
    // Ends the frame: it becomes the last frame.
    void endFrame();
    // Drops the frame's record, and the last one's: a frame cut short leaves its target
    // unknown.
    void abandonFrame();

    int numDraws = 0;

  private:
    // The next record of the frame, its vectors' room reused from frames before.
    Batch& nextRecord();
    void pushInParts(GLenum primitive, std::span<const float> verts,
                     std::span<const uint16_t> indices, Shader* shader, Texture* tex,
                     const Uniform& uniform, bool blend, std::optional<Viewport> scissor);

    GfxContext& ctx_;
    VertexFormat format_;
    std::size_t maxVertices_;
    std::size_t maxIndices_;
    GLuint glVBuf_ = 0;
    GLuint glIBuf_ = 0;
    std::vector<float> vqueue_;
    std::vector<uint16_t> iqueue_;
    std::optional<GLenum> curPrimitive_;
    Texture* curTex_ = nullptr;
    Shader* curShader_ = nullptr;
    std::optional<Uniform> curUniform_;
    bool curBlend_ = true;
    std::optional<Viewport> curScissor_;

    bool recording_ = false;
    bool deferring_ = false;
    bool strayed_ = false;
    GLuint target_ = 0;
    std::vector<Batch> frame_, last_;
    std::size_t count_ = 0, lastCount_ = 0;
    // Draw calls sent as they come.
    Batch immediate_;
};

} // namespace mogu
