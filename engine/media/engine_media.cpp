/*
 * Connects the engine core to graphics, fonts, sound and assets. setGfx attaches or detaches the
 * drawing target and initText builds the font table, whose callbacks look into the asset store and
 * the loading state whenever a font is needed. After that, text calls use the fonts, play resolves
 * a sound asset and hands it to the audio state, and the loaders pass straight through to the
 * store. Fonts must exist before text is created or drawn.
 */
#include "engine/media/engine_media.h"

#include "engine/media/assets/asset_store.h"
#include "engine/media/audio/audio_state.h"
#include "engine/media/gfx/gfx.h"
#include "engine/media/text/draw_text.h"

namespace mogu {

EngineMedia::EngineMedia(Platform& platform, std::optional<double> maxFPS)
    : EngineCore(platform, maxFPS) {}

EngineMedia::~EngineMedia() = default;

void EngineMedia::setGfx(Gfx* gfx) {
    // Kept as a plain pointer, not owned: the caller must keep the object alive until it is
    // replaced or detached with null.
    gfx_ = gfx;
    if (gfx)
        canvasOfGfx_.emplace(*gfx);
    else
        canvasOfGfx_.reset();
    // The canvas pointer leads into canvasOfGfx_, so it has to be handed over again after every
    // emplace or reset.
    setCanvas(gfx ? &*canvasOfGfx_ : nullptr);
}

void EngineMedia::initText(const std::string& defaultFont) {
    fonts_ = std::make_unique<Fonts>(platform_.monospaceFont());
    fonts_->setDefaultFont(defaultFont);
    // The lookup has three answers: nullopt for an unknown id, monostate for a font that is known
    // but has no data yet, and the font data itself. Capturing this means assets_ is read at each
    // lookup, so fonts added later are found too.
    fonts_->setLookup([this](const std::string& id) -> std::optional<ResolvedFont> {
        // A bitmap font of that id comes first.
        if (auto bitmap = assets_->getBitmapFont(id)) {
            if (bitmap->loaded() && bitmap->data()) return ResolvedFont(*bitmap->data());
            // A bitmap font that is still loading ends the search here, so an ordinary font of the
            // same id does not appear in its place meanwhile.
            return ResolvedFont(std::monostate{});
        }
        auto asset = assets_->getFont(id);
        if (!asset) return std::nullopt;
        if (asset->loaded() && asset->data()) return ResolvedFont(*asset->data());
        return ResolvedFont(std::monostate{});
    });
    // Reads loaded_ at each check; a copy taken now would never change.
    fonts_->setLoadedCheck([this] { return loaded_; });
}

std::shared_ptr<TextComp> EngineMedia::text(std::string content, TextCompOptions opt) {
    // Needs initText to have run, even without graphics.
    return mogu::text(*fonts_, std::move(content), std::move(opt));
}

void EngineMedia::drawText(const TextOptions& opt) {
    if (gfx_) mogu::drawText(*gfx_, *fonts_, opt);
}

Playback EngineMedia::play(const SoundSource& source, const PlayOptions& options) {
    auto asset = assets_->resolveSound(source);
    // An unresolved source gives a default Playback instead of an error.
    if (!asset) return Playback();
    // Starts once the data is there; a failed sound never plays.
    return audio_->play(DeferredSound([asset](SoundReady ready) {
                            asset->onLoad([ready](const SoundBuf& d) { ready(d); });
                        }),
                        options);
}

double EngineMedia::volume() const {
    return audio_->volume();
}
double EngineMedia::volume(double v) {
    return audio_->volume(v);
}
Playback EngineMedia::burp(const PlayOptions& options) {
    return audio_->burp(options);
}

void EngineMedia::shake(double strength) {
    if (gfx_) gfx_->shake(strength);
}

// ---- Further loaders ----

AssetPtr<SpriteAtlasData> EngineMedia::loadSpriteAtlas(const std::string& url,
                                                       SpriteAtlasTable table) {
    return assets_->loadSpriteAtlas(url, std::move(table));
}

AssetPtr<SpriteData> EngineMedia::loadSprite(std::optional<std::string> id,
                                             std::vector<std::string> urls, LoadSpriteOpt opt) {
    return assets_->loadSprite(std::move(id), std::move(urls), std::move(opt));
}

AssetPtr<SpriteData> EngineMedia::loadSprite(std::optional<std::string> id,
                                             std::vector<ImageData> images, LoadSpriteOpt opt) {
    return assets_->loadSprite(std::move(id), std::move(images), std::move(opt));
}

AssetPtr<BitmapFontData> EngineMedia::loadBitmapFont(std::optional<std::string> id,
                                                     const std::string& url, int cellWidth,
                                                     int cellHeight, BitmapFontOpt opt) {
    return assets_->loadBitmapFont(std::move(id), url, cellWidth, cellHeight, std::move(opt));
}

AssetPtr<std::any> EngineMedia::loadJSON(std::optional<std::string> id, const std::string& url) {
    return assets_->loadJSON(std::move(id), url);
}

// The result is held as std::any, so readers must cast to the exact type that work returned; a
// near type, such as int for double, does not match.
AssetPtr<std::any> EngineMedia::load(std::optional<std::string> id,
                                     std::function<std::any()> work) {
    return assets_->load(std::move(id), std::move(work));
}

AssetPtr<BitmapFontData> EngineMedia::getBitmapFont(const std::string& id) const {
    return assets_->getBitmapFont(id);
}

AssetPtr<std::any> EngineMedia::getAsset(const std::string& id) const {
    return assets_->getAsset(id);
}

// ---- end Further loaders ----

} // namespace mogu
