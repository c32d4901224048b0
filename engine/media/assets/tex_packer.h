#pragma once

#include "engine/core/quad.h"
#include "engine/media/gfx/gfx_context.h"
#include "engine/media/gfx/image_data.h"
#include "engine/media/gfx/texture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mogu {

// Packs pictures into shared atlas sheets: left to right in rows, rows top to bottom, a new
// sheet when a row would pass the bottom edge. Never goes back to free space. A sheet's GL
// storage grows with its rows in use; places stay in 0..1 units of the whole sheet.
class TexPacker {
  public:
    static constexpr int kSize = 2048;
    // Rows a sheet's storage starts with.
    static constexpr int kMinRows = 256;

    explicit TexPacker(GfxContext& ctx);
    TexPacker(const TexPacker&) = delete;
    TexPacker& operator=(const TexPacker&) = delete;

    // The sheet holding the picture and its place on it in 0..1 units. Throws "Texture size
    // (W x H) exceeds limit (2048 x 2048)" for a picture larger than a sheet, and the
    // `imageFault` message for pixels that do not make up the picture.
    std::pair<Texture*, Quad> add(const ImageData& image);
    // Writes the next `rows` rows of a picture into `out`; may throw.
    using RowSource = std::function<void(uint8_t* out, int rows)>;
    // Packs a picture of w x h as `add` would, taking its rows from `readRows` a band at a
    // time, so no whole decoded copy of it is made. When `readRows` throws, the rows written
    // are made transparent again, the packer is as it was before and the throw goes on.
    std::pair<Texture*, Quad> add(int w, int h, const RowSource& readRows);
    // Bytes of the band `add` reads at a time, at most.
    static constexpr std::size_t kBandBytes = 256 * 1024;
    // That message for a picture of this size, or nothing when it fits on a sheet.
    static std::optional<std::string> sizeFault(int width, int height);
    // "Invalid image data: W x H pixels in N bytes" for a picture made by hand whose size is
    // negative or whose RGBA pixels are fewer than its size needs; nothing when it is whole.
    static std::optional<std::string> imageFault(const ImageData& image);
    // Releases every sheet.
    void free();

    const std::vector<std::unique_ptr<Texture>>& textures() const { return textures_; }

  private:
    void newSheet();
    // Claims the place of a picture of w x h (growing the sheet's storage to reach it) and
    // returns its top-left corner on the last sheet.
    std::pair<int, int> claim(int w, int h);

    GfxContext& ctx_;
    std::vector<std::unique_ptr<Texture>> textures_;
    int x_ = 0;
    int y_ = 0;
    int curHeight_ = 0;
};

} // namespace mogu
