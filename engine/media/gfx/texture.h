#pragma once

#include "engine/media/gfx/content_stamp.h"
#include "engine/media/gfx/gfx_context.h"
#include "engine/media/gfx/image_data.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mogu {

struct TextureOptions {
    // "linear" or "nearest"; absent means the context's default filter.
    std::optional<std::string> filter;
    // "repeat"; anything else clamps to the edge.
    std::optional<std::string> wrap;
};

// A GPU texture with its size. Owns the GL object; released on destruction or `free()`.
class Texture {
  public:
    Texture(GfxContext& ctx, int width, int height, const TextureOptions& opts = {});
    ~Texture() { free(); }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::unique_ptr<Texture> fromImage(GfxContext& ctx, const ImageData& image,
                                              const TextureOptions& opts = {});
    // A transparent texture of this size whose GL storage holds only its top `rows` rows for
    // now (see `reserveRows`): the rows below read as transparent.
    static std::unique_ptr<Texture> withRows(GfxContext& ctx, int width, int height, int rows);

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows the GL storage holds: `height()` unless made by `withRows`. Coordinates in 0..1 units
    // of the whole height reach the storage as v * height() / storageRows().
    int storageRows() const { return rows_; }
    // Grows the storage to at least `rows` rows (at most the height), keeping its pixels.
    void reserveRows(int rows);
    GLuint glTex() const { return glTex_; }
    // Changes whenever the texels may have: at every upload, clear, growth or draw into it.
    uint64_t stamp() const { return stamp_; }
    // The image this texture was made from by `fromImage`, else null.
    const ImageData* src() const { return src_.has_value() ? &*src_ : nullptr; }

    // Copies RGBA pixels in with their top-left corner at (x, y).
    void update(const ImageData& image, int x = 0, int y = 0);
    void update(const uint8_t* rgba, int w, int h, int x = 0, int y = 0);
    // Makes every pixel transparent black.
    void clear();

    // Whether every texel a draw of the region (x, y, w, h) in 0..1 units can sample is fully
    // opaque, as far as the pixels given to `update` tell. Only nearest sampling is vouched
    // for: linear sampling reaches half a texel past the region.
    bool opaqueRegion(double x, double y, double w, double h) const;
    // Texels [x0, x1) x [y0, y1).
    struct TexelBox {
        int x0, y0, x1, y1;
    };
    // What `update` learns of a picture's pixels, gathered a band of rows at a time.
    class Coverage {
      public:
        explicit Coverage(int width) : width_(width), box_{width, kNone, 0, 0} {}
        // The picture's next `rows` rows.
        void addRows(const uint8_t* rgba, int rows);

      private:
        friend class Texture;
        static constexpr int kNone = 1 << 30;
        int width_;
        int rows_ = 0;
        bool opaque_ = true;
        TexelBox box_; // of the texels that are not fully transparent
    };
    // A picture of w x h at (x, y) copied in by bands: `beginRows`, then `updateRows` for its
    // bands top to bottom, then `endRows` with the coverage of all its rows. The texture then
    // knows what `update` of the whole picture would have told it.
    void beginRows(int x, int y, int w, int h);
    void updateRows(const uint8_t* rgba, int w, int rows, int x, int y);
    void endRows(int x, int y, const Coverage& coverage);
    // Where the region (x, y, w, h) in 0..1 units has texels that are not fully transparent,
    // when it lies in one large upload whose such texels fill much less than all of it.
    std::optional<TexelBox> visiblePart(double x, double y, double w, double h) const;
    // Forgets what is known of the pixels, for when the GL draws into the texture.
    void forgetOpaque() {
        opaque_.clear();
        trims_.clear();
        stamp_ = newContentStamp();
    }

    void bind() { ctx_.pushTexture2D(glTex_); }
    void unbind() { ctx_.popTexture2D(); }
    void free();

  private:
    void upload(const uint8_t* rgba, int w, int h, int x, int y);
    // A new GL texture of `width_` x `rows` with this texture's sampling.
    GLuint makeStorage(int rows);
    void clearStorage();

    GfxContext& ctx_;
    GLuint glTex_ = 0;
    uint64_t stamp_ = newContentStamp();
    int width_ = 0;
    int height_ = 0;
    int rows_ = 0;
    bool nearest_ = true;
    GLint filter_ = GL_NEAREST;
    GLint wrap_ = GL_CLAMP_TO_EDGE;
    struct Rect {
        int x, y, w, h;
    };
    // Uploaded rectangles whose every pixel has alpha 255.
    std::vector<Rect> opaque_;
    // Large uploads and the bounds of their texels that are not fully transparent.
    struct Trim {
        Rect at;
        TexelBox visible;
    };
    std::vector<Trim> trims_;
    std::optional<ImageData> src_;
};

} // namespace mogu
