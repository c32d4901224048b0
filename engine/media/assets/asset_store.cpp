/*
 * Turns URLs, encoded bytes and pixels into registered sprites, sounds, fonts and shaders, and
 * finds them again by name, value or handle. A load from a URL registers a pending asset at once,
 * fetches and decodes on a loader thread, and returns a closure that settles the asset when the
 * main thread pumps the queue. The packer, the registries and the list of half-decoded sounds
 * belong to the main thread, so loader work must leave them to that closure. Shaders and already
 * decoded pictures skip the loader threads. The resolve methods use overall progress to tell a
 * name not registered yet from a wrong one.
 */
#include "engine/media/assets/asset_store.h"

#include "engine/media/assets/builtin_pictures.h"
#include "engine/media/assets/data_url.h"
#include "engine/media/assets/png_codec.h"
#include "engine/media/audio/mp3_decoder.h"

#include <stdexcept>

namespace mogu {

namespace {
// Inherits from each lambda and exposes their call operators as one overload set, so std::visit
// picks the lambda by the type the variant holds.
template <class... F> struct Overloaded : F... { using F::operator()...; };
// Clang before 17 does not deduce aggregate template arguments by itself.
template <class... F> Overloaded(F...) -> Overloaded<F...>;

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}
} // namespace

// The sinks capture `this` and read `platform_` only when called, so they can be built before that
// member is initialised.
AssetStore::AssetStore(Platform& platform, std::function<GfxContext*()> gfx, int loaderThreads)
    : sprites([this](const std::string& m) { logUnhandled(m); }),
      sounds([this](const std::string& m) { logUnhandled(m); }),
      shaders([this](const std::string& m) { logUnhandled(m); }),
      fonts([this](const std::string& m) { logUnhandled(m); }),
      bitmapFonts([this](const std::string& m) { logUnhandled(m); }),
      custom([this](const std::string& m) { logUnhandled(m); }), platform_(platform),
      gfx_(std::move(gfx)), queue_(loaderThreads) {}

TexPacker& AssetStore::packer() {
    // Made with the first picture rather than with the store, so clearing its first sheet is
    // not paid before the first frame.
    if (!packer_) {
        // Both an empty `gfx_` and a null context end in the throw below. `packer_` is still unset
        // then, so a later call tries again once a renderer exists.
        GfxContext* ctx = gfx_ ? gfx_() : nullptr;
        if (!ctx) throw std::runtime_error("No graphics context to pack pictures into");
        packer_ = std::make_unique<TexPacker>(*ctx);
    }
    return *packer_;
}

AssetStore::~AssetStore() = default;

// Wraps the work so that no exception leaves it on the loader thread. Whatever is thrown becomes a
// delivery that calls `reject`, which keeps the settling of assets on the main thread even for
// failures.
void AssetStore::postWork(std::function<void(const std::string&)> reject,
                          const FailureMessage& message, LoadQueue::Work work) {
    // Made now: if the work throws for want of memory, building this could fail as well.
    LoadQueue::Delivery outOfMemory = [reject, m = message("out of memory")] { reject(m); };
    queue_.post(
        [reject, message, work = std::move(work)]() -> LoadQueue::Delivery {
            try {
                return work();
            } catch (const std::exception& e) {
                return [reject, m = message(e.what())] { reject(m); };
            } catch (...) {
                return [reject, m = message("unknown error")] { reject(m); };
            }
        },
        std::move(outOfMemory));
}

// Failures end up here when an asset has no error handler, as do exceptions thrown by error and
// finish handlers.
void AssetStore::logUnhandled(const std::string& message) {
    platform_.writeStderr("Unhandled error: " + message);
}

// Neither picture has a name, so they take the next generated ids. They get "0" and "1" only if
// this runs before any other unnamed sprite is added.
void AssetStore::loadBuiltinPictures() {
    loadSprite(std::nullopt, pngDataURL(captionPicture()));
    loadSprite(std::nullopt, pngDataURL(burstPicture()));
}

std::string AssetStore::loadRoot(std::optional<std::string> path) {
    // Sprite and sound loads fix their URL when they are called, so a new prefix affects later
    // loads only. It is joined as it stands: "img" and "a.png" give "imga.png", so the caller
    // supplies the slash.
    if (path) urlPrefix_ = std::move(*path);
    return urlPrefix_;
}

std::string AssetStore::fixURL(const std::string& url) const {
    return isDataURL(url) ? url : urlPrefix_ + url;
}

// Data URLs are decoded in place and never reach the platform's fetch.
std::optional<std::vector<uint8_t>> AssetStore::fetchBytes(const std::string& url) {
    if (isDataURL(url)) return dataURLBytes(url);
    return platform_.fetch(url);
}

// Folds a throwing fetch into the same empty result as a missing file, so callers have one case to
// report.
std::optional<std::vector<uint8_t>> AssetStore::fetchPictureBytes(const std::string& src) {
    try {
        return fetchBytes(src);
    } catch (const std::exception&) {
        return std::nullopt; // reported with the URL, as any unloadable image
    }
}

ImageData AssetStore::decodeImage(const std::string& src,
                                  const std::optional<std::vector<uint8_t>>& bytes,
                                  LoadQueue::Hold* held) {
    if (bytes) {
        // A header larger than a sheet fails as packing it would, before a few bytes can
        // make the decoder allocate gigabytes of pixels.
        if (auto size = pngSize(*bytes)) {
            // Thrown outside the try below on purpose: inside it, the size message would be
            // replaced by the general one about the URL.
            if (auto fault = TexPacker::sizeFault(size->first, size->second))
                throw std::runtime_error(*fault);
            // Decoded pictures waiting for the main thread to pack them add up quickly.
            if (held) *held = queue_.hold(std::size_t(size->first) * size->second * 4);
        }
        try {
            return decodePng(*bytes);
        } catch (const std::exception&) {
            // Reported below with the URL, as any unloadable image.
        }
    }
    throw std::runtime_error("Failed to load image from " + quoted(src));
}

ImageData AssetStore::fetchImage(const std::string& src, LoadQueue::Hold* held) {
    return decodeImage(src, fetchPictureBytes(src), held);
}

// Chooses between decoding here and leaving the picture encoded for `packBanded`. A picture of
// unreadable or excessive size goes on to `decodeImage`, which throws the fitting message.
std::variant<ImageData, std::vector<uint8_t>> AssetStore::fetchPicture(const std::string& src,
                                                                       LoadQueue::Hold* held) {
    std::optional<std::vector<uint8_t>> bytes = fetchPictureBytes(src);
    if (bytes) {
        auto size = pngSize(*bytes);
        // The limit itself is still decoded whole: 1024 x 512 x 4 is 2097152 bytes, exactly
        // `kBandedBytes`, while 1024 x 513 passes it and stays encoded.
        if (size && !TexPacker::sizeFault(size->first, size->second) &&
            std::size_t(size->first) * size->second * 4 > kBandedBytes) {
            try {
                // Built only to see whether the picture can be read by rows. The bytes are moved
                // out after that check, so when it throws they are still intact for `decodeImage`.
                PngRowReader check(*bytes);
                return std::move(*bytes);
            } catch (const std::exception&) {
                // Interlaced: decoded whole below.
            }
        }
    }
    return decodeImage(src, bytes, held);
}

std::pair<Texture*, Quad> AssetStore::packBanded(const std::string& src,
                                                 std::span<const uint8_t> encoded) {
    // Fetched before the try, so a missing graphics context keeps its own message and is not
    // reported as a bad picture.
    TexPacker& sheets = packer();
    try {
        PngRowReader reader(encoded);
        // The packer takes the size first, then pulls the rows through the callback, which has the
        // reader write them straight to the memory the packer offers.
        return sheets.add(reader.width(), reader.height(),
                          [&](uint8_t* out, int rows) { reader.readRows(out, rows); });
    } catch (const std::exception&) {
        // The packer is as it was; reported as any unloadable image.
    }
    throw std::runtime_error("Failed to load image from " + quoted(src));
}

AssetPtr<SpriteData> AssetStore::loadSprite(std::optional<std::string> id, const std::string& url,
                                            LoadSpriteOpt opt) {
    // Registered before any fetching, so the id resolves to a pending asset and counts towards
    // progress from this call on.
    auto asset = sprites.add(std::move(id));
    const std::string src = fixURL(url);
    // Ignores what was thrown: anything the work does not catch itself, such as a failed
    // allocation, is reported by URL alone.
    auto failure = [src](const std::string&) { return "Failed to load image from " + quoted(src); };
    postLoad(asset, failure, [this, asset, src, opt = std::move(opt)]() -> LoadQueue::Delivery {
        std::variant<ImageData, std::vector<uint8_t>> picture;
        LoadQueue::Hold held;
        try {
            // May wait for room among the decoded pictures held for delivery. Copying `held` into
            // the closure below keeps that room taken until the closure is gone; dropping it
            // earlier would let more pixels pile up than the queue allows for.
            picture = fetchPicture(src, &held);
        } catch (const std::runtime_error& e) {
            return [asset, message = std::string(e.what())] { asset->reject(message); };
        }
        // Packing and the upload happen on the main thread.
        return [this, asset, src, picture = std::move(picture), held, opt] {
            std::optional<SpriteData> data;
            try {
                if (auto* image = std::get_if<ImageData>(&picture)) {
                    data = SpriteData::fromImage(packer(), *image, opt);
                } else {
                    auto [sheet, place] = packBanded(src, std::get<std::vector<uint8_t>>(picture));
                    data = SpriteData::fromPlace(sheet, place, opt);
                }
            } catch (const std::exception& e) {
                asset->reject(e.what());
                return;
            }
            // Outside the try, which covers packing only. The asset itself turns an exception from
            // a load handler into a failure.
            asset->resolve(std::move(*data));
        };
    });
    return asset;
}

// Packs at once on the calling thread, so on success the returned asset is already loaded and its
// handlers run as soon as they are attached.
AssetPtr<SpriteData> AssetStore::loadSprite(std::optional<std::string> id, const ImageData& image,
                                            LoadSpriteOpt opt) {
    try {
        // Packed before the id is handed on: a failure below still needs it.
        SpriteData data = SpriteData::fromImage(packer(), image, opt);
        return sprites.addLoaded(std::move(id), std::move(data));
    } catch (const std::exception& e) {
        // Still an asset that fails, and not inside this call.
        auto asset = sprites.add(std::move(id));
        // Rejecting directly would find no handlers and go to the log. Passing it through the
        // queue gives the caller time to attach onError to the returned asset.
        queue_.deliver([asset, message = std::string(e.what())] { asset->reject(message); });
        return asset;
    }
}

// `bytes` is called inside the posted work, so a fetch in it runs on a loader thread, and what it
// throws becomes the asset's error message unchanged.
AssetPtr<SoundBuf> AssetStore::decodeSound(AssetPtr<SoundBuf> asset,
                                           std::function<std::vector<uint8_t>()> bytes) {
    auto failure = [](const std::string& what) { return what; };
    postLoad(asset, failure, [this, asset, bytes = std::move(bytes)]() -> LoadQueue::Delivery {
        try {
            // Settles as soon as the length is known and the start decoded: playing decodes
            // ahead of itself, so nothing decoding the rest has to hold the loading up.
            SoundBuf sound = std::make_shared<const SoundData>(openMp3(bytes()));
            return [this, asset, sound] {
                // Done in the delivery and not in the work, because `decodeLater` reads and
                // changes members that the main thread owns without a lock.
                if (sound->stream) decodeLater(sound);
                asset->resolve(sound);
            };
        } catch (const std::exception& e) {
            return [asset, message = std::string(e.what())] { asset->reject(message); };
        }
    });
    return asset;
}

// Until `decodeRestInBackground` has been called, a sound is only noted, which leaves the loader
// threads free for pending loads. After that it is posted straight away.
void AssetStore::decodeLater(const SoundBuf& sound) {
    if (!decodeInBackground_) {
        decoding_.push_back(sound);
        return;
    }
    queue_.post([sound]() -> LoadQueue::Delivery {
        decodeRest(*sound);
        // Nothing to deliver: the asset was settled when the start of the sound had been decoded.
        return nullptr;
    });
}

void AssetStore::decodeRestInBackground() {
    // Must be set before the loop. Otherwise `decodeLater` would append to `decoding_` while it is
    // being walked, invalidating the iteration and posting nothing.
    decodeInBackground_ = true;
    for (const SoundBuf& sound : decoding_)
        decodeLater(sound);
    decoding_.clear();
}

AssetPtr<SoundBuf> AssetStore::loadSound(std::optional<std::string> id, const std::string& url) {
    const std::string src = fixURL(url);
    return decodeSound(sounds.add(std::move(id)), [this, src] {
        std::optional<std::vector<uint8_t>> bytes;
        try {
            bytes = fetchBytes(src);
        } catch (const std::exception&) {
            // Reported as any fetch that did not succeed.
        }
        // A fetch that threw and one that found nothing both arrive here and give the same
        // message.
        if (!bytes) throw std::runtime_error("Failed to fetch " + quoted(src));
        return std::move(*bytes);
    });
}

AssetPtr<SoundBuf> AssetStore::loadSound(std::optional<std::string> id,
                                         std::vector<uint8_t> bytes) {
    return decodeSound(sounds.add(std::move(id)), [bytes = std::move(bytes)] { return bytes; });
}

AssetPtr<FontData>
AssetStore::decodeFont(const std::string& id, std::string source,
                       std::function<std::optional<std::vector<uint8_t>>()> bytes,
                       FontOptions opt) {
    auto asset = fonts.add(id);
    // Covers what the work does not catch, such as a throw from `bytes`. It copies `source`, which
    // the work's own capture then moves from.
    auto failure = [source](const std::string& what) {
        return "Failed to load font from " + quoted(source) + ": " + what;
    };
    postLoad(asset, failure,
             [asset, id, source = std::move(source), bytes = std::move(bytes),
              opt]() -> LoadQueue::Delivery {
                 auto fail = [&](const std::string& message) -> LoadQueue::Delivery {
                     return [asset, message] { asset->reject(message); };
                 };
                 auto data = bytes();
                 if (!data)
                     return fail("Failed to load font from " + quoted(source) + ": Not found");
                 // The face is built without the requested size, which is applied and checked
                 // afterwards. A broken font with an excessive size therefore reports the broken
                 // font, not the size.
                 FontOptions faceOpt = opt;
                 faceOpt.size.reset();
                 std::optional<FontData> font;
                 try {
                     font = fontDataFromBytes(id, *data, faceOpt);
                 } catch (const std::exception& e) {
                     return fail("Failed to load font from " + quoted(source) + ": " + e.what());
                 }
                 // The size is checked once the face has loaded.
                 font->size = opt.size.value_or(64);
                 if (font->size > FontData::kMaxSize)
                     return fail("Max font size: " + std::to_string(FontData::kMaxSize));
                 return [asset, font = std::move(*font)] { asset->resolve(font); };
             });
    return asset;
}

AssetPtr<FontData> AssetStore::loadFont(const std::string& id, const std::string& url,
                                        FontOptions opt) {
    return decodeFont(
        id, url, [this, url] { return fetchBytes(url); }, std::move(opt));
}

AssetPtr<FontData> AssetStore::loadFont(const std::string& id, std::vector<uint8_t> bytes,
                                        FontOptions opt) {
    // There is no URL to name in error messages, so a fixed label stands in for the source.
    return decodeFont(
        id, "[font bytes]", [bytes = std::move(bytes)] { return std::optional(bytes); },
        std::move(opt));
}

AssetPtr<ShaderData> AssetStore::loadShader(std::optional<std::string> name,
                                            std::optional<std::string> vert,
                                            std::optional<std::string> frag) {
    // Compiles during the call, unlike the URL loads. Errors are thrown to the caller instead of
    // failing an asset, and since registration comes last, a failed compile leaves any shader of
    // that name in place.
    GfxContext* ctx = gfx_ ? gfx_() : nullptr;
    if (!ctx) throw std::runtime_error("No graphics context to compile shaders in");
    ShaderData shader = makeShader(*ctx, vert.value_or(""), frag.value_or(""));
    return shaders.addLoaded(std::move(name), std::move(shader));
}

Shader* AssetStore::resolveShader(const std::string& name) const {
    // A registered name never throws: a shader without data gives null.
    if (auto a = shaders.get(name)) return a->data() ? a->data()->get() : nullptr;
    if (loadProgress() < 1) return nullptr;
    throw std::runtime_error("Shader not found: " + name);
}

// Each registry weighs a sixth whatever its size, and an empty one counts as 1. With one of two
// sprites settled and the rest empty, this is (0.5 + 5) / 6, about 0.92. Failed assets count as
// settled, so a failure does not hold progress below 1.
double AssetStore::loadProgress() const {
    return (sprites.progress() + sounds.progress() + shaders.progress() + fonts.progress() +
            bitmapFonts.progress() + custom.progress()) /
           6;
}

// An id may give a pending or failed asset, so callers must check its data. Sprite data passed
// directly is wrapped in a loaded asset that is not registered.
AssetPtr<SpriteData> AssetStore::resolveSprite(const SpriteSource& src) const {
    return std::visit(Overloaded{
                          [&](const std::string& id) -> AssetPtr<SpriteData> {
                              if (auto a = sprites.get(id)) return a;
                              if (loadProgress() < 1) return nullptr;
                              throw std::runtime_error("Sprite not found: " + id);
                          },
                          [](const SpriteData& d) { return Asset<SpriteData>::loaded(d); },
                          [](const AssetPtr<SpriteData>& a) {
                              if (!a) throw std::runtime_error("Invalid sprite: null");
                              return a;
                          },
                      },
                      src);
}

// Follows the same rules as `resolveSprite`, with null sounds refused as well, so a loaded asset
// made here always holds a sound.
AssetPtr<SoundBuf> AssetStore::resolveSound(const SoundSource& src) const {
    return std::visit(Overloaded{
                          [&](const std::string& id) -> AssetPtr<SoundBuf> {
                              if (auto a = sounds.get(id)) return a;
                              if (loadProgress() < 1) return nullptr;
                              throw std::runtime_error("Sound not found: " + id);
                          },
                          [](const SoundBuf& d) {
                              if (!d) throw std::runtime_error("Invalid sound: null");
                              return Asset<SoundBuf>::loaded(d);
                          },
                          [](const AssetPtr<SoundBuf>& a) {
                              if (!a) throw std::runtime_error("Invalid sound: null");
                              return a;
                          },
                      },
                      src);
}

FontRef AssetStore::resolveFont(const FontSource& src) {
    auto ofAsset = [](const AssetPtr<FontData>& a) -> FontRef {
        // Tests the data and not the loaded flag: a font whose load handler threw has an error but
        // keeps its data, and remains usable.
        if (a->data()) return *a->data();
        return a;
    };
    return std::visit(Overloaded{
                          [&](std::monostate) { return resolveFont(defaultFont_); },
                          [&](const std::string& id) -> FontRef {
                              if (auto a = fonts.get(id)) return ofAsset(a);
                              // Reached only when no font is registered as "monospace", so a game
                              // can replace the built-in one. The face is parsed on first use and
                              // then kept, which is why this method is not const.
                              if (id == "monospace") {
                                  if (!monospace_)
                                      monospace_ =
                                          fontDataFromBytes("monospace", platform_.monospaceFont());
                                  return *monospace_;
                              }
                              if (loadProgress() < 1) return std::monostate{};
                              throw std::runtime_error("Font not found: " + id);
                          },
                          [](const FontData& d) -> FontRef { return d; },
                          [&](const AssetPtr<FontData>& a) -> FontRef {
                              // A null handle counts as nothing to draw with yet, whereas null
                              // sprite and sound handles throw.
                              if (!a) return std::monostate{};
                              return ofAsset(a);
                          },
                      },
                      src);
}

} // namespace mogu
