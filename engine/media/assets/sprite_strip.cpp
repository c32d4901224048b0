/*
 * Loads several pictures as the frames of one sprite. They are copied side by side into a single
 * strip, which is packed as one picture, so all frames share a sheet; the strip's places then
 * become explicit frames in the sprite's options. Pictures from URLs are joined inside the load
 * job, pictures already in memory within the call itself.
 */
#include "engine/media/assets/asset_store.h"
#include "engine/media/assets/tex_packer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace mogu {

namespace {
// The pictures side by side, top-aligned, in one picture; and each one's rectangle in it.
struct Strip {
    ImageData image;
    std::vector<Quad> places; // in the strip's 0..1 units
};

Strip makeStrip(const std::vector<ImageData>& images) {
    if (images.empty()) throw std::runtime_error("loadSprite() needs at least one picture");
    Strip s;
    for (const ImageData& img : images) {
        // Its rows are copied below.
        if (auto fault = TexPacker::imageFault(img)) throw std::runtime_error(*fault);
        // Widths add up and the tallest picture sets the height: 32 x 32 and 16 x 48 make a strip
        // of 48 x 48.
        s.image.width += img.width;
        s.image.height = std::max(s.image.height, img.height);
    }
    // The packer's own size message, before anything this size is allocated.
    if (auto fault = TexPacker::sizeFault(s.image.width, s.image.height))
        throw std::runtime_error(*fault);
    // The zero fill leaves the area below shorter pictures transparent.
    s.image.data.assign(static_cast<std::size_t>(s.image.width) * s.image.height * 4, 0);
    int x = 0;
    for (const ImageData& img : images) {
        // Copied row by row because a strip row is longer than a picture row. For a picture at x =
        // 32 in a strip 48 wide, row 2 starts at byte (2 * 48 + 32) * 4 = 512.
        for (int row = 0; row < img.height; ++row)
            std::memcpy(s.image.data.data() +
                            (static_cast<std::size_t>(row) * s.image.width + x) * 4,
                        img.data.data() + static_cast<std::size_t>(row) * img.width * 4,
                        static_cast<std::size_t>(img.width) * 4);
        s.places.push_back({double(x) / s.image.width, 0, double(img.width) / s.image.width,
                            double(img.height) / s.image.height});
        x += img.width;
    }
    return s;
}

// Frames of the strip: each picture's place cut by sliceX x sliceY, in picture order.
LoadSpriteOpt stripOptions(const Strip& strip, LoadSpriteOpt opt) {
    // With sliceX = 2 and two pictures, frames 0 and 1 come from the first and 2 and 3 from the
    // second. The list is not empty, as makeStrip refuses an empty set, so fromPlace takes these
    // frames and does not slice again.
    std::vector<Quad> frames;
    for (const Quad& place : strip.places)
        for (const Quad& f : slice(sliceCount(opt.sliceX), sliceCount(opt.sliceY)))
            frames.push_back(place.scale(f));
    opt.frames = std::move(frames);
    return opt;
}
} // namespace

AssetPtr<SpriteData> AssetStore::loadSprite(std::optional<std::string> id,
                                            std::vector<std::string> urls, LoadSpriteOpt opt) {
    auto asset = sprites.add(std::move(id));
    for (std::string& url : urls)
        url = fixURL(url);
    auto failure = [](const std::string& what) { return what; };
    postLoad(asset, failure,
             [this, asset, urls = std::move(urls), opt = std::move(opt)]() -> LoadQueue::Delivery {
                 std::vector<ImageData> images;
                 for (const std::string& url : urls)
                     images.push_back(fetchImage(url));
                 // Shared, so copying the delivery does not copy the pixels.
                 auto strip = std::make_shared<Strip>(makeStrip(images));
                 return [this, asset, strip, opt] {
                     // Declared outside the try so that resolve runs after it: an exception from
                     // resolve is not turned into a rejection.
                     std::optional<SpriteData> data;
                     try {
                         data = SpriteData::fromImage(packer(), strip->image,
                                                      stripOptions(*strip, opt));
                     } catch (const std::exception& e) {
                         asset->reject(e.what());
                         return;
                     }
                     asset->resolve(std::move(*data));
                 };
             });
    return asset;
}

AssetPtr<SpriteData> AssetStore::loadSprite(std::optional<std::string> id,
                                            std::vector<ImageData> images, LoadSpriteOpt opt) {
    std::optional<Strip> strip;
    try {
        strip = makeStrip(images);
    } catch (const std::exception& e) {
        // Still an asset that fails, and not inside this call.
        auto asset = sprites.add(std::move(id));
        queue_.deliver([asset, message = std::string(e.what())] { asset->reject(message); });
        return asset;
    }
    // The id is still intact here, since the branch that moves it away returns.
    return loadSprite(std::move(id), strip->image, stripOptions(*strip, std::move(opt)));
}

} // namespace mogu
