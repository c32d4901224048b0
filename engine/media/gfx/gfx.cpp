/*
 * Sets up the GL state and turns shapes into vertices for the batch renderer. Shapes reach it
 * through drawRaw, which resolves the shader, applies the transform, converts positions to clip
 * space and queues the triangles; drawFullQuad is a layer over it. The surface size in width_ and
 * height_ sets the scale of both vertices and scissor boxes, and drawUnscaled swaps it for the
 * viewport's. Anything that makes the recorded frame an unreliable guide to the pixels sets
 * wholeNext_, so the next frame is drawn in full.
 */
#include "engine/media/gfx/gfx.h"

#include "engine/media/gfx/size_guard.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mogu {
namespace {

// Eight floats a vertex, in the order in which drawRaw writes them: the two must change together.
const VertexFormat kVertexFormat = {{"a_pos", 2}, {"a_uv", 2}, {"a_color", 4}};

} // namespace

Gfx::Gfx(Platform& platform, const GfxOptions& opts)
    : platform_(platform), bufferWidth_(platform.drawableWidth()),
      bufferHeight_(platform.drawableHeight()) {
    const int logicalW = platform.logicalWidth();
    // A drawable 1600 pixels wide in a window 800 wide gives 2. This must come before
    // windowWidth() and windowHeight() are used below, because they divide by it when the platform
    // reports no logical size.
    pixelDensity_ = opts.pixelDensity.value_or(
        logicalW > 0 ? static_cast<double>(bufferWidth_) / logicalW : 1.0);
    ctx_ = std::make_unique<GfxContext>(
        GlApi::load([&platform](const char* name) { return platform.glProcAddress(name); }),
        bufferWidth_, bufferHeight_, opts.texFilter);
    width_ = opts.width.value_or(windowWidth() / opts.scale);
    height_ = opts.height.value_or(windowHeight() / opts.scale);
    viewport_ = {0, 0, windowWidth(), windowHeight()};

    defShader_ = makeShader(*ctx_);
    opaqueShader_ = makeOpaqueShader(*ctx_);
    copyShader_ = makeCopyShader(*ctx_);
    // The engine's own programs are linked: Mesa's GLSL compiler keeps several MiB of built-in
    // function code until told it may go (a later compile builds it again).
    if (ctx_->gl().ReleaseShaderCompiler) ctx_->gl().ReleaseShaderCompiler();
    platform.returnFreedMemory();
    // Shapes pushed without a texture sample this one, so they take the same path as textured
    // ones.
    const uint8_t white[4] = {255, 255, 255, 255};
    defTex_ = std::make_unique<Texture>(*ctx_, 1, 1);
    defTex_->update(white, 1, 1);
    // The scale divided out of the surface size comes back here. With a window 800 wide, scale 2
    // and density 2, the surface is 400 wide and the frame buffer 400 * 2 * 2 = 1600 pixels.
    frameBuffer_ = std::make_unique<FrameBuffer>(
        *ctx_, static_cast<int>(std::lround(width_ * pixelDensity_ * opts.scale)),
        static_cast<int>(std::lround(height_ * pixelDensity_ * opts.scale)));
    if (opts.background) setBackground(*opts.background, opts.backgroundAlpha);

    const auto& gl = ctx_->gl();
    gl.Enable(GL_BLEND);
    // Alpha has factors of its own so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75. With the colour factors it would stay at 0.5.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    renderer_ = std::make_unique<BatchRenderer>(*ctx_, kVertexFormat);
    // Whoever needs the queued draws to reach the GL calls this through the context. While the
    // renderer is deferring, the recorded part of the frame has to be sent as well.
    ctx_->setPendingDrawsFlush([this] {
        renderer_->flush();
        if (renderer_->deferring()) sendDeferredFrame();
    });
    const uint8_t checker[16] = {128, 128, 128, 255, 190, 190, 190, 255,
                                 190, 190, 190, 255, 128, 128, 128, 255};
    bgTex_ = std::make_unique<Texture>(*ctx_, 2, 2, TextureOptions{"nearest", "repeat"});
    bgTex_->update(checker, 2, 2);
}

Gfx::~Gfx() {
    // The hook uses renderer_, which is destroyed before the textures, the frame buffer and the
    // context. Clearing it first keeps a flush asked for during their teardown from reaching a
    // renderer that is gone.
    ctx_->setPendingDrawsFlush({});
}

double Gfx::windowWidth() const {
    const int w = platform_.logicalWidth();
    return w > 0 ? w : bufferWidth_ / pixelDensity_;
}

double Gfx::windowHeight() const {
    const int h = platform_.logicalHeight();
    return h > 0 ? h : bufferHeight_ / pixelDensity_;
}

// Half perimeter over half perimeter, one figure for both axes: a viewport of 800 by 600 on a
// surface of 400 by 300 gives 1400 / 700 = 2.
double Gfx::getViewportScale() const {
    return (viewport_.width + viewport_.height) / (width() + height());
}

// With the viewport at x 100, 800 wide, and a surface 400 wide, window x 500 becomes (500 - 100) *
// 400 / 800 = 200. Points outside the viewport give coordinates outside the surface. The viewport
// must not have a zero side.
Vec2 Gfx::windowToContent(Vec2 p) const {
    return {(p.x - viewport_.x) * width() / viewport_.width,
            (p.y - viewport_.y) * height() / viewport_.height};
}

// Only scales: the result is measured from the viewport's corner, not the window's.
Vec2 Gfx::contentToView(Vec2 p) const {
    return {p.x * viewport_.width / width(), p.y * viewport_.height / height()};
}

void Gfx::setBackground(const Color& c, double alpha) {
    // The frame buffer's clear colour: every pixel of the next frame may change.
    wholeNext_ = true;
    bgColor_ = c;
    bgAlpha_ = alpha;
    // Colour channels run from 0 to 255 and are divided down, so 51 becomes 0.2; alpha is already
    // a fraction.
    ctx_->gl().ClearColor(static_cast<GLfloat>(c.r / 255), static_cast<GLfloat>(c.g / 255),
                          static_cast<GLfloat>(c.b / 255), static_cast<GLfloat>(alpha));
}

Shader* Gfx::resolveShader(const ShaderRef& shader) {
    if (shader.shader) return shader.shader;
    if (!shader.name) return defShader_.get();
    if (!shaderLookup_) throw std::runtime_error("Shader not found: " + *shader.name);
    return shaderLookup_(*shader.name);
}

void Gfx::drawRaw(std::span<const Vertex> verts, std::span<const uint16_t> indices, bool fixed,
                  Texture* tex, const ShaderRef& shaderRef, const Uniform& uniform, bool blend,
                  const std::optional<ViewRect>& shown) {
    Shader* shader = resolveShader(shaderRef);
    if (!shader) return;
    // Only the default shader has an opaque counterpart; another shader keeps its own program and
    // just loses the blending.
    if (!blend && shader == defShader_.get()) shader = opaqueShader_.get();
    const Mat4 m = (fixed_ || fixed) ? transform_ : cam_.transform.mult(transform_);
    // A texture whose storage holds only its top rows is sampled in the storage's units.
    const double vScale = tex && tex->storageRows() != tex->height() && tex->storageRows() > 0
                              ? static_cast<double>(tex->height()) / tex->storageRows()
                              : 1.0;
    floats_.clear();
    for (const auto& v : verts) {
        // On a surface 400 wide, x 100 lands at 100 / 400 * 2 - 1 = -0.5. Y is negated because
        // clip space points up: y 0 becomes 1, the top edge. A texture 100 rows high that stores
        // 50 doubles v, so 0.25 becomes 0.5.
        const Vec2 p = m.multVec2(v.pos);
        floats_.insert(floats_.end(),
                       {static_cast<float>(p.x / width_ * 2 - 1),
                        static_cast<float>(-p.y / height_ * 2 + 1), static_cast<float>(v.uv.x),
                        static_cast<float>(v.uv.y * vScale), static_cast<float>(v.color.r / 255),
                        static_cast<float>(v.color.g / 255), static_cast<float>(v.color.b / 255),
                        static_cast<float>(v.opacity)});
    }
    renderer_->push(GL_TRIANGLES, floats_, indices, shader, tex ? tex : defTex_.get(), uniform,
                    blend, shown ? scissorFor(m, *shown) : std::nullopt);
}

std::optional<Viewport> Gfx::scissorFor(const Mat4& m, const ViewRect& r) const {
    const Viewport& vp = ctx_->viewport();
    // The box starts inside out and the corners open it; taking all four keeps it right under
    // rotation. A rectangle wholly past one edge of the viewport ends as a strip one pixel wide
    // along that edge.
    double x0 = vp.x + vp.width, y0 = vp.y + vp.height, x1 = vp.x, y1 = vp.y;
    for (const Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x, r.y + r.height},
                              Vec2{r.x + r.width, r.y + r.height}}) {
        const Vec2 p = m.multVec2(corner);
        const double px = vp.x + p.x / width_ * vp.width;
        const double py = vp.y + (1 - p.y / height_) * vp.height; // GL rows run bottom-up
        x0 = std::min(x0, px);
        x1 = std::max(x1, px);
        y0 = std::min(y0, py);
        y1 = std::max(y1, py);
    }
    // A pixel of margin against rounding; a box that spares nothing is no box. Bounded to
    // the viewport before it becomes pixels: a shape far away reaches past what an int holds.
    auto px = [](double v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, double(lo), double(hi)));
    };
    // Rounds outwards before adding the margin: edges at 10.4 and 20.2 give 9 and 22, a box 13
    // pixels wide.
    const int left = px(std::floor(x0) - 1, vp.x, vp.x + vp.width);
    const int bottom = px(std::floor(y0) - 1, vp.y, vp.y + vp.height);
    const int right = px(std::ceil(x1) + 1, vp.x, vp.x + vp.width);
    const int top = px(std::ceil(y1) + 1, vp.y, vp.y + vp.height);
    if (left <= vp.x && bottom <= vp.y && right >= vp.x + vp.width && top >= vp.y + vp.height)
        return std::nullopt;
    return Viewport{left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

void Gfx::drawFullQuad(Texture& tex, Vec2 uvTopLeft, Vec2 uvBotRight, double w, double h,
                       Vec2 origin, Shader* shader, const Uniform& uniform, bool blend,
                       const std::optional<ViewRect>& shown) {
    const Vertex verts[4] = {
        {origin, uvTopLeft, {}, 1},
        {origin + Vec2{w, 0}, {uvBotRight.x, uvTopLeft.y}, {}, 1},
        {origin + Vec2{w, h}, uvBotRight, {}, 1},
        {origin + Vec2{0, h}, {uvTopLeft.x, uvBotRight.y}, {}, 1},
    };
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    // pushMatrix overwrites the current transform, so it is saved first. The identity, with the
    // fixed flag below, lays the quad out in surface units whatever the scene's transform and
    // camera are.
    pushTransform();
    pushMatrix(Mat4{});
    drawRaw(verts, indices, true, &tex, shader, uniform, blend, shown);
    popTransform();
}

std::pair<Shader*, Uniform> Gfx::postCopyShader() {
    if (postShader_.empty()) return {defShader_.get(), {}};
    try {
        Shader* shader = resolveShader(postShader_);
        if (!shader) return {defShader_.get(), {}};
        // The action runs only once its shader is there. An empty one stands for no uniforms, as
        // calling it would throw.
        if (const auto* action = std::get_if<std::function<Uniform()>>(&postShaderUniform_))
            return {shader, *action ? (*action)() : Uniform{}};
        return {shader, std::get<Uniform>(postShaderUniform_)};
    } catch (...) {
        // Reported once; later frames, the error screen's among them, copy plainly.
        postShader_ = {};
        postShaderUniform_ = {};
        throw;
    }
}

void Gfx::flush() {
    ctx_->flushPendingDraws();
    // What the caller draws next with the GL is not in the frame's record: the next frame
    // cannot tell where it was, so it is drawn in full.
    wholeNext_ = true;
}

void Gfx::drawUnscaled(const std::function<void()>& action) {
    renderer_->flush();
    SizeGuard guard(width_, height_);
    // drawRaw and scissorFor divide by these sizes, so one unit is now one logical window pixel:
    // in a viewport 800 wide, x 400 lands in the middle.
    width_ = viewport_.width;
    height_ = viewport_.height;
    action();
    renderer_->flush();
}

} // namespace mogu
