#include "engine/media/gfx/batch_renderer.h"

#include <stdexcept>

namespace mogu {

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
    // A single shape larger than the buffers could never be drawn.
    if (verts.size() > maxVertices_ || indices.size() > maxIndices_)
        throw std::length_error("Shape too large for one batch");
    if (primitive != curPrimitive_ || tex != curTex_ || shader != curShader_ ||
        curUniform_ != uniform || blend != curBlend_ || scissor != curScissor_ ||
        vqueue_.size() + verts.size() > maxVertices_ ||
        iqueue_.size() + indices.size() > maxIndices_)
        flush();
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

void BatchRenderer::flush() {
    if (!curPrimitive_ || !curShader_ || vqueue_.empty() || iqueue_.empty()) return;
    const auto& gl = ctx_.gl();
    ctx_.pushArrayBuffer(glVBuf_);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vqueue_.size() * sizeof(float)),
                     vqueue_.data());
    ctx_.pushElementArrayBuffer(glIBuf_);
    gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                     static_cast<GLsizeiptr>(iqueue_.size() * sizeof(uint16_t)), iqueue_.data());
    ctx_.setVertexFormat(format_);
    curShader_->bind();
    curShader_->send(*curUniform_);
    if (curTex_) curTex_->bind();
    // Blending stays on between draws (code drawing with the GL directly may count on it).
    if (!curBlend_) gl.Disable(GL_BLEND);
    if (curScissor_) {
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(curScissor_->x, curScissor_->y, curScissor_->width, curScissor_->height);
    }
    gl.DrawElements(*curPrimitive_, static_cast<GLsizei>(iqueue_.size()), GL_UNSIGNED_SHORT,
                    nullptr);
    if (curScissor_) gl.Disable(GL_SCISSOR_TEST);
    if (!curBlend_) gl.Enable(GL_BLEND);
    if (curTex_) curTex_->unbind();
    curShader_->unbind();
    ctx_.popArrayBuffer();
    ctx_.popElementArrayBuffer();
    vqueue_.clear();
    iqueue_.clear();
    numDraws++;
}

void BatchRenderer::free() {
    ctx_.deleteBuffer(glVBuf_);
    ctx_.deleteBuffer(glIBuf_);
}

} // namespace mogu
