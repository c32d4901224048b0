#pragma once

#include "engine/media/gfx/gfx_context.h"
#include "engine/media/gfx/shader.h"
#include "engine/media/gfx/texture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace mogu {

// Gathers triangles and draws runs that share primitive, texture, shader and uniforms with one
// draw call.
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

    int numDraws = 0;

  private:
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
};

} // namespace mogu
