/*
 * Owns the GL function table and tracks what is bound at each bind point through a stack. The
 * delete methods share releaseName, which removes an object from the GL and from the stacks
 * together, so the two stay in step. The last declared vertex layout is remembered as well, to
 * skip declaring it again.
 */
#include "engine/media/gfx/gfx_context.h"

#include <cstdint>

namespace mogu {
namespace {

constexpr auto kCached = BindingStack<GLuint>::Policy::cached;

// Deletes a named GL object and drops it from the stacks that may hold it bound.
template <class Delete, class... Stacks>
void releaseName(GLuint& name, Delete del, Stacks&... stacks) {
    // Zero stands for no object, and the name is zeroed below, so a second call does nothing. The
    // stacks must forget the name because the GL may give it to a new object, which would then
    // pass for one already bound.
    if (!name) return;
    del(name);
    (stacks.forget(name), ...);
    name = 0;
}

} // namespace

GfxContext::GfxContext(GlApi gl, int drawingBufferWidth, int drawingBufferHeight,
                       std::optional<std::string> texFilter)
    : gl_(gl), texFilter_(std::move(texFilter)),
      texture2D_([this](GLuint t) { gl_.BindTexture(GL_TEXTURE_2D, t); }, 0, kCached),
      arrayBuffer_([this](GLuint b) { gl_.BindBuffer(GL_ARRAY_BUFFER, b); }, 0, kCached),
      elementArrayBuffer_([this](GLuint b) { gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b); }, 0,
                          kCached),
      framebuffer_([this](GLuint f) { gl_.BindFramebuffer(GL_FRAMEBUFFER, f); }, 0),
      renderbuffer_([this](GLuint r) { gl_.BindRenderbuffer(GL_RENDERBUFFER, r); }, 0, kCached),
      viewport_([this](const Viewport& v) { gl_.Viewport(v.x, v.y, v.width, v.height); },
                Viewport{}),
      program_([this](GLuint p) { gl_.UseProgram(p); }, 0, kCached) {
    // The base entry, covering the whole drawing buffer.
    viewport_.push({0, 0, drawingBufferWidth, drawingBufferHeight});
}

GfxContext::~GfxContext() {
    destroy();
}

void GfxContext::destroy() {
    // The list is moved out before the loop, so an action that touches it cannot disturb the
    // iteration, and a second call, such as the destructor's, does not run the same actions again.
    auto actions = std::move(destroyActions_);
    destroyActions_.clear();
    for (auto& action : actions)
        action();
}

void GfxContext::deleteTexture(GLuint& t) {
    releaseName(
        t, [this](GLuint n) { gl_.DeleteTextures(1, &n); }, texture2D_);
}

void GfxContext::deleteBuffer(GLuint& b) {
    // The vertex layout points into the buffer it was declared with.
    if (b) lastFormat_.reset();
    releaseName(
        b, [this](GLuint n) { gl_.DeleteBuffers(1, &n); }, arrayBuffer_, elementArrayBuffer_);
}

void GfxContext::deleteRenderbuffer(GLuint& r) {
    releaseName(
        r, [this](GLuint n) { gl_.DeleteRenderbuffers(1, &n); }, renderbuffer_);
}

void GfxContext::deleteProgram(GLuint& p) {
    releaseName(
        p, [this](GLuint n) { gl_.DeleteProgram(n); }, program_);
}

void GfxContext::popViewport() {
    // The last entry stays, so there is a viewport to return to even after one pop too many.
    if (viewport_.size() > 1) viewport_.pop();
}

void GfxContext::setVertexFormat(const VertexFormat& format) {
    // The attribute pointers refer to the array buffer bound when they are declared, so the caller
    // binds its buffer first.
    if (lastFormat_ == format) return;
    lastFormat_ = format;
    int total = 0;
    for (const auto& a : format)
        total += a.size;
    // Sizes 2, 2 and 4 make 8 floats: a stride of 32 bytes and offsets of 0, 8 and 16. An
    // attribute's location is its place in the list.
    int offset = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        gl_.VertexAttribPointer(
            static_cast<GLuint>(i), format[i].size, GL_FLOAT, GL_FALSE, total * 4,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset * 4)));
        gl_.EnableVertexAttribArray(static_cast<GLuint>(i));
        offset += format[i].size;
    }
}

} // namespace mogu
