#pragma once

#include "engine/core/platform.h"
#include "engine/media/assets/asset_bucket.h"
#include "engine/media/assets/load_queue.h"
#include "engine/media/assets/sprite_atlas.h"
#include "engine/media/assets/sprite_data.h"
#include "engine/media/assets/tex_packer.h"
#include "engine/media/audio/sound_data.h"
#include "engine/media/gfx/shader.h"
#include "engine/media/text/bitmap_font.h"
#include "engine/media/text/font_data.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace mogu {

using SpriteSource = std::variant<std::string, SpriteData, AssetPtr<SpriteData>>;
// Decoded sounds are shared, read-only, with the mixer.
using SoundBuf = std::shared_ptr<const SoundData>;
using SoundSource = std::variant<std::string, SoundBuf, AssetPtr<SoundBuf>>;
// No source stands for the default font.
using FontSource = std::variant<std::monostate, std::string, FontData, AssetPtr<FontData>>;
// A compiled shader program, shared by the registry and whoever looked it up.
using ShaderData = std::shared_ptr<Shader>;
// A usable font, a registered one still pending or failed, or nothing (loading under way).
using FontRef = std::variant<std::monostate, FontData, AssetPtr<FontData>>;

// The engine's asset store: the registries, URL handling, the loaders and the atlas packer.
// Loads run on loader threads; their results are packed, stored and announced on the main
// thread by `pump`, which the frame loop calls between frames.
class AssetStore {
  public:
    // Pictures are packed on the context `gfx` gives; it may give none until the renderer
    // exists, and the atlas is made on the first picture then.
    AssetStore(Platform& platform, std::function<GfxContext*()> gfx, int loaderThreads = 1);
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // Registers the caption and starburst pictures as "0" and "1".
    void loadBuiltinPictures();

    // Sets the prefix when a path is given; returns the current prefix.
    std::string loadRoot(std::optional<std::string> path = std::nullopt);
    // Prefixes URLs that are not data URLs.
    std::string fixURL(const std::string& url) const;

    AssetPtr<SpriteData> loadSprite(std::optional<std::string> id, const std::string& url,
                                    LoadSpriteOpt opt = {});
    // A picture at a URL whose decoded pixels would pass this many bytes is decoded in bands
    // on the main thread, straight into its place on a sheet.
    static constexpr std::size_t kBandedBytes = std::size_t(2) << 20;
    AssetPtr<SpriteData> loadSprite(std::optional<std::string> id, const ImageData& image,
                                    LoadSpriteOpt opt = {});
    AssetPtr<SoundBuf> loadSound(std::optional<std::string> id, const std::string& url);
    AssetPtr<SoundBuf> loadSound(std::optional<std::string> id, std::vector<uint8_t> bytes);
    AssetPtr<FontData> loadFont(const std::string& id, const std::string& url,
                                FontOptions opt = {});
    AssetPtr<FontData> loadFont(const std::string& id, std::vector<uint8_t> bytes,
                                FontOptions opt = {});

    // Compiles the default shader's templates with this vertex and fragment code (either
    // absent: the default part) and registers the program, ready at once. A program that
    // does not link throws "VERTEX SHADER <log>" or "FRAGMENT SHADER <log>".
    AssetPtr<ShaderData> loadShader(std::optional<std::string> name,
                                    std::optional<std::string> vert = std::nullopt,
                                    std::optional<std::string> frag = std::nullopt);

    // Mean progress of the six registries.
    double loadProgress() const;

    AssetPtr<SpriteData> getSprite(const std::string& id) const { return sprites.get(id); }
    AssetPtr<SoundBuf> getSound(const std::string& id) const { return sounds.get(id); }
    AssetPtr<FontData> getFont(const std::string& id) const { return fonts.get(id); }
    AssetPtr<ShaderData> getShader(const std::string& name) const { return shaders.get(name); }

    // ---- Further loaders, each in a file of its own ----
    // Several sprites cut from one picture, each registered under its name in the table
    // (sprite_atlas.cpp). The returned asset, not registered itself, settles with them.
    AssetPtr<SpriteAtlasData> loadSpriteAtlas(const std::string& url, SpriteAtlasTable table);
    // One sprite whose frames come from several pictures, placed side by side in this order;
    // each picture is cut by sliceX x sliceY (sprite_strip.cpp).
    AssetPtr<SpriteData> loadSprite(std::optional<std::string> id, std::vector<std::string> urls,
                                    LoadSpriteOpt opt = {});
    AssetPtr<SpriteData> loadSprite(std::optional<std::string> id, std::vector<ImageData> images,
                                    LoadSpriteOpt opt = {});
    // A picture of cellWidth x cellHeight cells, one for each character of `opt.chars` in
    // order (bitmap_font.cpp).
    AssetPtr<BitmapFontData> loadBitmapFont(std::optional<std::string> id, const std::string& url,
                                            int cellWidth, int cellHeight, BitmapFontOpt opt = {});
    // The parsed document at a URL, a nlohmann::json in the `custom` registry (json_asset.cpp).
    AssetPtr<std::any> loadJSON(std::optional<std::string> id, const std::string& url);
    // Any value made by `work` on a loader thread, in the `custom` registry; what `work`
    // throws fails the asset with its message.
    AssetPtr<std::any> load(std::optional<std::string> id, std::function<std::any()> work);
    AssetPtr<BitmapFontData> getBitmapFont(const std::string& id) const {
        return bitmapFonts.get(id);
    }
    AssetPtr<std::any> getAsset(const std::string& id) const { return custom.get(id); }
    // ---- end Further loaders ----

    // Null while an unknown id may still be registered; throws "Sprite not found: <id>"
    // once loading is complete.
    AssetPtr<SpriteData> resolveSprite(const SpriteSource& src) const;
    AssetPtr<SoundBuf> resolveSound(const SoundSource& src) const;
    // The program of a registered shader; null while it is not ready (or failed) and while
    // an unknown name may still be registered; throws "Shader not found: <name>" after.
    Shader* resolveShader(const std::string& name) const;
    // "monospace" is the platform's embedded family.
    FontRef resolveFont(const FontSource& src);
    void setDefaultFont(std::string name) { defaultFont_ = std::move(name); }

    // Main thread, between frames: delivers finished loads.
    void pump() {
        // Deliveries free what loading made for them (decoded pictures, compressed bytes).
        if (queue_.pump()) platform_.returnFreedMemory();
    }
    // Blocks until every started load has finished in the background (tests, benchmarks).
    void waitIdle() { queue_.waitIdle(); }
    // Once loading has completed: sounds settled while still decoding (their playing decodes
    // what it reaches) are finished on the loader threads, now that nothing waits for them.
    void decodeRestInBackground();

    // Throws when there is no graphics context yet.
    TexPacker& packer();

    AssetBucket<SpriteData> sprites;
    AssetBucket<SoundBuf> sounds;
    AssetBucket<ShaderData> shaders;
    AssetBucket<FontData> fonts;
    AssetBucket<BitmapFontData> bitmapFonts;
    AssetBucket<std::any> custom;

  private:
    // The bytes at a URL, or of a data URL; nothing when there are none.
    std::optional<std::vector<uint8_t>> fetchBytes(const std::string& url);
    // The decoded picture at a URL (loader threads). Throws the packer's size message for a
    // picture larger than a sheet, else "Failed to load image from <url>" when there is none.
    // With `held`, the decoding first waits for room among the pictures held for delivery
    // and holds its pixels there (keep the hold in the delivery); work fetching several
    // pictures passes none, as it would wait on its own holds.
    ImageData fetchImage(const std::string& url, LoadQueue::Hold* held = nullptr);
    std::optional<std::vector<uint8_t>> fetchPictureBytes(const std::string& url);
    ImageData decodeImage(const std::string& url, const std::optional<std::vector<uint8_t>>& bytes,
                          LoadQueue::Hold* held);
    // The same, but a picture whose decoded pixels would pass `kBandedBytes` comes back still
    // encoded, its header checked, for `packBanded`.
    std::variant<ImageData, std::vector<uint8_t>> fetchPicture(const std::string& url,
                                                               LoadQueue::Hold* held);
    // Decodes an encoded picture a band of rows at a time straight into its place on a sheet
    // (main thread), so its whole decoded copy never lives beside the sheet that takes it.
    std::pair<Texture*, Quad> packBanded(const std::string& url, std::span<const uint8_t> encoded);
    AssetPtr<SoundBuf> decodeSound(AssetPtr<SoundBuf> asset,
                                   std::function<std::vector<uint8_t>()> bytes);
    AssetPtr<FontData> decodeFont(const std::string& id, std::string source,
                                  std::function<std::optional<std::vector<uint8_t>>()> bytes,
                                  FontOptions opt);
    // Posts a load's work so that it settles its asset whatever happens: a throw fails the
    // asset with the message made from what was thrown.
    using FailureMessage = std::function<std::string(const std::string& what)>;
    template <class T>
    void postLoad(const AssetPtr<T>& asset, const FailureMessage& message, LoadQueue::Work work) {
        postWork([asset](const std::string& m) { asset->reject(m); }, message, std::move(work));
    }
    // The same for work that settles several assets: `reject` fails them all.
    void postWork(std::function<void(const std::string&)> reject, const FailureMessage& message,
                  LoadQueue::Work work);
    void logUnhandled(const std::string& message);
    // Finishes a still-decoding sound on a loader thread, or notes it for when loading is done.
    void decodeLater(const SoundBuf& sound);

    Platform& platform_;
    std::function<GfxContext*()> gfx_;
    std::unique_ptr<TexPacker> packer_;
    std::string urlPrefix_;
    std::string defaultFont_ = "monospace";
    std::optional<FontData> monospace_;
    std::vector<SoundBuf> decoding_;
    bool decodeInBackground_ = false;
    // Last: its threads stop before anything they may touch goes.
    LoadQueue queue_;
};

} // namespace mogu
