#pragma once

#include "engine/core/color.h"
#include "engine/core/mat4.h"
#include "engine/core/platform.h"
#include "engine/core/vec2.h"
#include "engine/media/gfx/batch_renderer.h"
#include "engine/media/gfx/camera.h"
#include "engine/media/gfx/frame_buffer.h"
#include "engine/media/gfx/gfx_context.h"
#include "engine/media/gfx/shader.h"
#include "engine/media/gfx/texture.h"
#include "engine/media/gfx/vertex.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace mogu {

struct GfxOptions {
    // Logical surface size; absent means the drawing buffer's size over the pixel density.
    std::optional<double> width{}, height{};
    double scale = 1;
    // Device pixels per logical pixel; absent means drawable size / logical size.
    std::optional<double> pixelDensity{};
    // Clear colour; absent draws the checkerboard.
    std::optional<Color> background{};
    double backgroundAlpha = 1;
    std::optional<std::string> texFilter{};
};

// Finds a registered shader by name: null while it may still come (the draw is dropped);
// throws "Shader not found: <name>" once it cannot.
using ShaderLookup = std::function<Shader*(const std::string& name)>;
// The post shader's uniforms, or an action giving them, called for each frame's copy.
using PostShaderUniform = std::variant<Uniform, std::function<Uniform()>>;

// Where the surface is shown in the window, in logical window pixels.
struct ViewRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ViewRect&) const = default;
};

// The graphics state: surface size, transform stack, frame start and end, batching entry
// point and the camera.
class Gfx {
  public:
    Gfx(Platform& platform, const GfxOptions& opts);
    ~Gfx();
    Gfx(const Gfx&) = delete;
    Gfx& operator=(const Gfx&) = delete;

    GfxContext& ctx() { return *ctx_; }
    Shader& defShader() { return *defShader_; }
    Texture& defTex() { return *defTex_; }
    Texture& bgTex() { return *bgTex_; }
    FrameBuffer& frameBuffer() { return *frameBuffer_; }
    BatchRenderer& renderer() { return *renderer_; }

    // Surface queries and conversions.
    double width() const { return width_; }
    double height() const { return height_; }
    Vec2 center() const { return {width_ / 2, height_ / 2}; }
    double pixelDensity() const { return pixelDensity_; }
    int drawingBufferWidth() const { return bufferWidth_; }
    int drawingBufferHeight() const { return bufferHeight_; }
    const ViewRect& viewport() const { return viewport_; }
    void setViewport(const ViewRect& v) { viewport_ = v; }
    double getViewportScale() const;
    Vec2 windowToContent(Vec2 p) const;
    Vec2 contentToView(Vec2 p) const;

    void setBackground(const Color& c, double alpha = 1);
    std::optional<Color> getBackground() const { return bgColor_; }
    double getBackgroundAlpha() const { return bgAlpha_; }

    // Transform stack. Only pushTransform saves; the other push* change the current one.
    const Mat4& transform() const { return transform_; }
    void pushTransform() { transformStack_.push_back(transform_); }
    void popTransform();
    void pushTranslate(Vec2 t);
    void pushTranslate(double x, double y) { pushTranslate(Vec2{x, y}); }
    void pushScale(Vec2 s);
    void pushScale(double s) { pushScale(Vec2{s, s}); }
    void pushScale(double x, double y) { pushScale(Vec2{x, y}); }
    void pushRotate(double degrees);
    void pushMatrix(const Mat4& m) { transform_ = m; }
    // Saves the transform and makes it current again when the scope ends, whether the draw
    // in it returns or throws.
    class TransformScope {
      public:
        explicit TransformScope(Gfx& gfx) : gfx_(gfx), depth_(gfx.transformStack_.size()) {
            gfx_.pushTransform();
        }
        ~TransformScope() {
            auto& stack = gfx_.transformStack_;
            if (stack.size() <= depth_) return;
            gfx_.transform_ = stack[depth_];
            stack.resize(depth_);
        }
        TransformScope(const TransformScope&) = delete;
        TransformScope& operator=(const TransformScope&) = delete;

      private:
        Gfx& gfx_;
        std::size_t depth_;
    };

    // While set, draws ignore the camera.
    bool fixed() const { return fixed_; }
    void setFixed(bool f) { fixed_ = f; }

    // Queues triangles; tex and shader default to the white texture and the default shader.
    // A shader name that cannot be resolved yet drops the draw. Unblended triangles replace
    // what is under them: only for fragments known to come out opaque. `shown` (in the
    // vertices' own units) holds every fragment that is not fully transparent: the rest of
    // the shape is left undrawn, which blended looks the same.
    void drawRaw(std::span<const Vertex> verts, std::span<const uint16_t> indices, bool fixed,
                 Texture* tex = nullptr, const ShaderRef& shader = {}, const Uniform& uniform = {},
                 bool blend = true, const std::optional<ViewRect>& shown = std::nullopt);
    // Where shader names are looked up; without one, a name is never found.
    void setShaderLookup(ShaderLookup lookup) { shaderLookup_ = std::move(lookup); }
    // The shader a reference stands for, null while a named one cannot be resolved yet.
    Shader* resolveShader(const ShaderRef& shader);
    // The final copy of each frame to the window goes through this shader when one is set.
    void setPostShader(ShaderRef shader) { postShader_ = std::move(shader); }
    const ShaderRef& postShader() const { return postShader_; }
    void setPostShaderUniform(PostShaderUniform uniform) {
        postShaderUniform_ = std::move(uniform);
    }
    // Sends every draw queued so far to the GL, for code about to use the GL directly.
    void flush();
    void frameStart();
    // Draws the frame buffer again only where this frame's draw calls differ from the last
    // one's, unless told to redraw every frame in full (which gives the same pixels).
    void frameEnd();
    void setRedrawWhole(bool whole) { redrawWhole_ = whole; }
    // Frame buffer pixels the last frame drew again.
    long long lastRedrawnPixels() const { return lastRedrawn_; }
    // Runs the action laid out in window pixels.
    void drawUnscaled(const std::function<void()>& action);
    int numDraws() const { return renderer_->numDraws; }
    int lastDrawCalls() const { return lastDrawCalls_; }

    // Camera.
    Camera& camera() { return cam_; }
    Vec2 camPos() const { return cam_.pos.value_or(center()); }
    Vec2 camPos(Vec2 p);
    Vec2 camPos(double x, double y) { return camPos(Vec2{x, y}); }
    Vec2 camScale() const { return cam_.scale; }
    Vec2 camScale(Vec2 s);
    Vec2 camScale(double s) { return camScale(Vec2{s, s}); }
    Vec2 camScale(double x, double y) { return camScale(Vec2{x, y}); }
    double camRot() const { return cam_.angle; }
    double camRot(double angle);
    void shake(double strength = 12) { cam_.shake += strength; }
    Vec2 toScreen(Vec2 p) const { return cam_.transform.multVec2(p); }
    Vec2 toWorld(Vec2 p) const;
    void resetCamera() { cam_ = Camera{}; }
    // The engine's uniform [0, 1) generator; the camera draws one value per drawn frame.
    void setRandom(std::function<double()> rand) { rand_ = std::move(rand); }
    // Updates the camera and its shake for a frame of dt seconds, draws the scene, flushes.
    void drawFrame(double dt, const std::function<void()>& drawScene);

  private:
    // The window's size in logical pixels. The pixel density may be one the display does not
    // have: the window's drawable is then not the surface's size times the density.
    double windowWidth() const;
    double windowHeight() const;
    void drawFullQuad(Texture& tex, Vec2 uvTopLeft, Vec2 uvBotRight, double w, double h,
                      Vec2 origin, Shader* shader = nullptr, const Uniform& uniform = {},
                      bool blend = true, const std::optional<ViewRect>& shown = std::nullopt);
    // Copies the frame buffer to the window: whole, or where the window still shows the last
    // frame, only the boxes this frame drew again.
    void copyToWindow();
    // The box of target pixels holding the rectangle r under the transform m.
    std::optional<Viewport> scissorFor(const Mat4& m, const ViewRect& r) const;
    // Draws the recorded frame on the frame buffer: in full, or only within the boxes.
    void drawRecordedFrame(const std::vector<PixelBox>* boxes);
    // Clears the box of the frame buffer to the background colour.
    void clearBox(const PixelBox& box);
    // Draws the deferred part of the frame in full now, and the rest as it comes: something
    // is about to change what its draw calls address.
    void sendDeferredFrame();
    // The post shader and its uniforms for this frame's copy (the default shader while a
    // named one is not there yet).
    std::pair<Shader*, Uniform> postCopyShader();

    Platform& platform_;
    std::unique_ptr<GfxContext> ctx_;
    std::unique_ptr<Shader> defShader_;
    std::unique_ptr<Shader> opaqueShader_;
    std::unique_ptr<Shader> copyShader_;
    std::unique_ptr<Texture> defTex_;
    std::unique_ptr<Texture> bgTex_;
    std::unique_ptr<FrameBuffer> frameBuffer_;
    std::unique_ptr<BatchRenderer> renderer_;

    int bufferWidth_ = 0, bufferHeight_ = 0;
    double pixelDensity_ = 1;
    double width_ = 0, height_ = 0;
    ViewRect viewport_;
    // The camera transform's inverse, kept while the transform stays the same: hover tests
    // map the mouse into the world for every area, every frame.
    mutable std::optional<Mat4> invertedCam_;
    mutable Mat4 camInverse_;
    std::optional<Color> bgColor_;
    double bgAlpha_ = 1;

    Mat4 transform_;
    std::vector<Mat4> transformStack_;
    // Vertex floats of the shape being pushed, kept to spare an allocation per shape.
    std::vector<float> floats_;
    bool fixed_ = false;
    bool inFrame_ = false;
    // Set when the frame buffer may not hold what the last recorded frame drew: the next
    // frame is then drawn in full.
    bool wholeNext_ = true;
    bool redrawWhole_ = false;
    long long lastRedrawn_ = 0;
    // The frame buffer's pixels this frame drew: all of them, or those in the boxes.
    bool drewWhole_ = false;
    std::vector<PixelBox> drewBoxes_;
    // Whether the window held the last frame's copy when this frame began, and whether that
    // copy was plain: the frame buffer's pixels as they are, one to one.
    bool windowKept_ = false;
    bool lastCopyPlain_ = false;
    std::vector<WindowRect> presentRects_;
    Batch clearQuad_;
    int lastDrawCalls_ = 0;

    Camera cam_;
    std::function<double()> rand_;
    ShaderLookup shaderLookup_;
    ShaderRef postShader_;
    PostShaderUniform postShaderUniform_;
};

} // namespace mogu
