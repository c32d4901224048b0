#pragma once

#include "engine/media/gfx/binding_stack.h"
#include "engine/media/gfx/gl_api.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mogu {

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Viewport&) const = default;
};

// One vertex attribute: its name and its number of floats.
struct VertexAttr {
    std::string name;
    int size = 0;
    bool operator==(const VertexAttr&) const = default;
};
using VertexFormat = std::vector<VertexAttr>;

// The GL context as the renderer sees it: the entry points, the engine-wide texture filter,
// and one binding stack per kind of binding, so nested users restore what they found.
class GfxContext {
  public:
    GfxContext(GlApi gl, int drawingBufferWidth, int drawingBufferHeight,
               std::optional<std::string> texFilter = std::nullopt);
    ~GfxContext();
    GfxContext(const GfxContext&) = delete;
    GfxContext& operator=(const GfxContext&) = delete;

    const GlApi& gl() const { return gl_; }
    const std::optional<std::string>& texFilter() const { return texFilter_; }

    void onDestroy(std::function<void()> action) { destroyActions_.push_back(std::move(action)); }
    // Runs the registered actions once, in registration order.
    void destroy();

    void pushTexture2D(GLuint t) { texture2D_.push(t); }
    void popTexture2D() { texture2D_.pop(); }
    void pushArrayBuffer(GLuint b) { arrayBuffer_.push(b); }
    void popArrayBuffer() { arrayBuffer_.pop(); }
    void pushElementArrayBuffer(GLuint b) { elementArrayBuffer_.push(b); }
    void popElementArrayBuffer() { elementArrayBuffer_.pop(); }
    void pushFramebuffer(GLuint f) { framebuffer_.push(f); }
    void popFramebuffer() { framebuffer_.pop(); }
    GLuint framebuffer() const { return framebuffer_.top(); }
    void pushRenderbuffer(GLuint r) { renderbuffer_.push(r); }
    void popRenderbuffer() { renderbuffer_.pop(); }
    void pushViewport(const Viewport& v) { viewport_.push(v); }
    // The drawing buffer's viewport pushed at creation is never popped.
    void popViewport();
    const Viewport& viewport() const { return viewport_.top(); }
    void pushProgram(GLuint p) { program_.push(p); }
    void popProgram() { program_.pop(); }

    // Delete a GL object and drop it from the cached bindings, as the GL itself unbinds it.
    void deleteTexture(GLuint& t);
    void deleteBuffer(GLuint& b);
    void deleteRenderbuffer(GLuint& r);
    void deleteProgram(GLuint& p);

    // Sends draws still queued to the GL: run before a texture or shader changes or goes, or
    // another target is drawn on, since queued draws address what they were queued against.
    void setPendingDrawsFlush(std::function<void()> flush) { flushPending_ = std::move(flush); }
    void flushPendingDraws() {
        if (flushPending_) flushPending_();
    }

    // Declares the vertex layout; repeating the last format does nothing.
    void setVertexFormat(const VertexFormat& format);

  private:
    GlApi gl_;
    std::optional<std::string> texFilter_;
    std::vector<std::function<void()>> destroyActions_;
    std::function<void()> flushPending_;
    BindingStack<GLuint> texture2D_, arrayBuffer_, elementArrayBuffer_, framebuffer_, renderbuffer_;
    BindingStack<Viewport> viewport_;
    BindingStack<GLuint> program_;
    std::optional<VertexFormat> lastFormat_;
};

} // namespace mogu
