/*
 * Keeps a GL texture together with notes on which rectangles of it are opaque or largely empty. An
 * upload takes three steps: beginRows forgets the notes on the area, upload sends the pixels, and
 * endRows records new notes from a Coverage. update does all three for one picture, while
 * updateRows lets a caller send it in bands between the other two. opaqueRegion and visiblePart
 * answer from the notes alone and read no pixels back. Queued draws are flushed before the content
 * changes, since they sample the old one.
 */
#include "engine/media/gfx/texture.h"

#include <algorithm>
#include <cmath>

namespace mogu {

Texture::Texture(GfxContext& ctx, int width, int height, const TextureOptions& opts)
    : ctx_(ctx), width_(width), height_(height), rows_(height) {
    const auto& filterName = opts.filter ? opts.filter : ctx_.texFilter();
    filter_ = filterName == "linear" ? GL_LINEAR : GL_NEAREST;
    nearest_ = filter_ == GL_NEAREST;
    wrap_ = opts.wrap == "repeat" ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTex_ = makeStorage(rows_);
}

GLuint Texture::makeStorage(int rows) {
    const auto& gl = ctx_.gl();
    GLuint tex = 0;
    gl.GenTextures(1, &tex);
    ctx_.pushTexture2D(tex);
    if (width_ > 0 && rows > 0)
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      nullptr);
    // The GL's default minifying filter wants mipmaps, and without them the texture would be
    // incomplete, so the filter has to be set.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter_);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter_);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap_);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap_);
    ctx_.popTexture2D();
    return tex;
}

std::unique_ptr<Texture> Texture::withRows(GfxContext& ctx, int width, int height, int rows) {
    // Made with height 0 so that no storage is allocated, then given its real height, which
    // reserveRows uses as its limit.
    auto tex = std::make_unique<Texture>(ctx, width, 0);
    tex->height_ = height;
    tex->reserveRows(rows);
    return tex;
}

// Growing from 100 rows to 256 keeps rows 0 to 99 and leaves 100 to 255 transparent, because the
// new storage is cleared before the copy. The storage never shrinks here or passes height_.
void Texture::reserveRows(int rows) {
    rows = std::min(rows, height_);
    if (rows <= rows_) return;
    ctx_.flushPendingDraws();
    const GLuint taller = makeStorage(rows);
    GLuint old = glTex_;
    const int oldRows = rows_;
    glTex_ = taller;
    rows_ = rows;
    clearStorage();
    if (oldRows > 0 && width_ > 0) {
        // The rows held so far, copied on the GL's side from the old storage as a target.
        const auto& gl = ctx_.gl();
        GLuint fb = 0;
        gl.GenFramebuffers(1, &fb);
        ctx_.pushFramebuffer(fb);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, old, 0);
        bind();
        // Reads from the framebuffer, which holds the old texture, and writes to the bound one,
        // which is why glTex_ was switched first.
        gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width_, oldRows);
        unbind();
        ctx_.popFramebuffer();
        gl.DeleteFramebuffers(1, &fb);
    }
    ctx_.deleteTexture(old);
    stamp_ = newContentStamp();
}

std::unique_ptr<Texture> Texture::fromImage(GfxContext& ctx, const ImageData& image,
                                            const TextureOptions& opts) {
    auto tex = std::make_unique<Texture>(ctx, image.width, image.height, opts);
    tex->update(image);
    tex->src_ = image;
    return tex;
}

void Texture::update(const ImageData& image, int x, int y) {
    update(image.data.data(), image.width, image.height, x, y);
}

void Texture::update(const uint8_t* rgba, int w, int h, int x, int y) {
    if (w <= 0 || h <= 0) return;
    beginRows(x, y, w, h);
    upload(rgba, w, h, x, y);
    Coverage coverage(w);
    coverage.addRows(rgba, h);
    endRows(x, y, coverage);
}

void Texture::upload(const uint8_t* rgba, int w, int h, int x, int y) {
    // Draws already queued sample what was there before.
    ctx_.flushPendingDraws();
    stamp_ = newContentStamp();
    const auto& gl = ctx_.gl();
    bind();
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    unbind();
}

// rows_ keeps counting across calls, so bands passed top to bottom add up to one box, relative to
// the picture's top left. Box ends are exclusive: visible columns 3 to 7 give x0 = 3 and x1 = 8.
void Texture::Coverage::addRows(const uint8_t* rgba, int rows) {
    for (int row = 0; row < rows; ++row, ++rows_) {
        const uint8_t* p = rgba + static_cast<std::size_t>(row) * width_ * 4;
        int first = -1, last = -1;
        bool opaque = true;
        for (int col = 0; col < width_; ++col) {
            const uint8_t a = p[col * 4 + 3];
            opaque = opaque && a == 255;
            if (a != 0) {
                if (first < 0) first = col;
                last = col;
            }
        }
        opaque_ = opaque_ && opaque;
        if (first >= 0)
            box_ = {std::min(box_.x0, first), std::min(box_.y0, rows_), std::max(box_.x1, last + 1),
                    rows_ + 1};
    }
}

// Drops a note even when only part of its area is rewritten. Rectangles that merely touch do not
// overlap: one ending at x = 16 survives an upload starting at 16.
void Texture::beginRows(int x, int y, int w, int h) {
    auto overlaps = [&](const Rect& r) {
        return r.x < x + w && x < r.x + r.w && r.y < y + h && y < r.y + r.h;
    };
    std::erase_if(opaque_, overlaps);
    std::erase_if(trims_, [&](const Trim& t) { return overlaps(t.at); });
}

void Texture::updateRows(const uint8_t* rgba, int w, int rows, int x, int y) {
    if (w > 0 && rows > 0) upload(rgba, w, rows, x, y);
}

void Texture::endRows(int x, int y, const Coverage& coverage) {
    const int w = coverage.width_, h = coverage.rows_;
    if (w <= 0 || h <= 0) return;
    if (coverage.opaque_) {
        opaque_.push_back({x, y, w, h});
        return;
    }
    // Only pictures covering much of the surface keep their bounds.
    const std::size_t n = static_cast<std::size_t>(w) * h;
    constexpr std::size_t kLarge = 256 * 256;
    if (n < kLarge) return;
    TexelBox b = coverage.box_;
    if (b.x1 <= b.x0) b = {0, 0, 0, 0};
    const auto area = static_cast<std::size_t>(b.x1 - b.x0) * static_cast<std::size_t>(b.y1 - b.y0);
    // Kept when under three quarters is visible. A 512x256 picture with a 200x200 visible box
    // passes, as 40000 * 4 is less than 131072 * 3.
    if (area * 4 < n * 3)
        trims_.push_back({{x, y, w, h}, {x + b.x0, y + b.y0, x + b.x1, y + b.y1}});
}

// Takes fractions of width_ and height_ and widens them to whole texels. The result is the visible
// box of the whole recorded picture, not clipped to the region asked about; nullopt means nothing
// is known, not that nothing is visible.
std::optional<Texture::TexelBox> Texture::visiblePart(double x, double y, double w,
                                                      double h) const {
    if (trims_.empty() || w <= 0 || h <= 0) return std::nullopt;
    const double x0 = std::floor(x * width_), y0 = std::floor(y * height_);
    const double x1 = std::ceil((x + w) * width_), y1 = std::ceil((y + h) * height_);
    for (const Trim& t : trims_) {
        const Rect& r = t.at;
        if (r.x <= x0 && r.y <= y0 && x1 <= r.x + r.w && y1 <= r.y + r.h) return t.visible;
    }
    return std::nullopt;
}

// Linear filtering would mix in texels from outside the region, so only nearest textures qualify.
// One recorded rectangle has to hold the whole region; a region spread over two opaque neighbours
// gives false.
bool Texture::opaqueRegion(double x, double y, double w, double h) const {
    if (!nearest_ || opaque_.empty() || w <= 0 || h <= 0) return false;
    // The texels the region's edges fall in; a region that ends on a texel edge does not
    // reach into the next texel.
    const double x0 = std::floor(x * width_), y0 = std::floor(y * height_);
    const double x1 = std::ceil((x + w) * width_), y1 = std::ceil((y + h) * height_);
    return std::any_of(opaque_.begin(), opaque_.end(), [&](const Rect& r) {
        return r.x <= x0 && r.y <= y0 && x1 <= r.x + r.w && y1 <= r.y + r.h;
    });
}

void Texture::clear() {
    ctx_.flushPendingDraws();
    clearStorage();
    forgetOpaque();
}

void Texture::clearStorage() {
    if (width_ <= 0 || rows_ <= 0) return;
    // Cleared by the GL as a render target: no pixels cross from the CPU, and the driver
    // fills the storage with its own (parallel) clear.
    const auto& gl = ctx_.gl();
    GLuint fb = 0;
    gl.GenFramebuffers(1, &fb);
    ctx_.pushFramebuffer(fb);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glTex_, 0);
    GLfloat saved[4] = {0, 0, 0, 0};
    // The clear colour is shared GL state, and the frame code clears without setting it, so it is
    // put back afterwards.
    gl.GetFloatv(GL_COLOR_CLEAR_VALUE, saved);
    gl.ClearColor(0, 0, 0, 0);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.ClearColor(saved[0], saved[1], saved[2], saved[3]);
    ctx_.popFramebuffer();
    gl.DeleteFramebuffers(1, &fb);
}

void Texture::free() {
    if (glTex_) ctx_.flushPendingDraws();
    ctx_.deleteTexture(glTex_);
}

} // namespace mogu
