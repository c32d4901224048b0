#pragma once

#include "engine/core/quad.h"
#include "engine/media/gfx/gfx_context.h"
#include "engine/media/gfx/image_data.h"
#include "engine/media/gfx/texture.h"

#include <cstdint>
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
    // (W x H) exceeds limit (2048 x 2048)" for a picture larger than a sheet.
    std::pair<Texture*, Quad> add(const ImageData& image);
    // That message for a picture of this size, or nothing when it fits on a sheet.
    static std::optional<std::string> sizeFault(int width, int height);
    // Releases every sheet.
    void free();

    const std::vector<std::unique_ptr<Texture>>& textures() const { return textures_; }

  private:
    void newSheet();

    GfxContext& ctx_;
    std::vector<std::unique_ptr<Texture>> textures_;
    int x_ = 0;
    int y_ = 0;
    int curHeight_ = 0;
};

} // namespace mogu
