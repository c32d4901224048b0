#include "engine/core/engine.h"
#include "engine/media/assets/asset_store.h"
#include "engine/media/audio/audio_state.h"
#include "engine/media/gfx/gfx.h"
#include "engine/media/text/draw_text.h"

namespace mogu {

void Engine::initText() {
    fonts_ = std::make_unique<Fonts>(platform_.monospaceFont());
    fonts_->setDefaultFont(options_.font);
    fonts_->setLookup([this](const std::string& id) -> std::optional<ResolvedFont> {
        // A bitmap font of that id comes first.
        if (auto bitmap = assets_->getBitmapFont(id)) {
            if (bitmap->loaded() && bitmap->data()) return ResolvedFont(*bitmap->data());
            return ResolvedFont(std::monostate{});
        }
        auto asset = assets_->getFont(id);
        if (!asset) return std::nullopt;
        if (asset->loaded() && asset->data()) return ResolvedFont(*asset->data());
        return ResolvedFont(std::monostate{});
    });
    fonts_->setLoadedCheck([this] { return loaded_; });
}

std::shared_ptr<TextComp> Engine::text(std::string content, TextCompOptions opt) {
    return mogu::text(*fonts_, std::move(content), std::move(opt));
}

void Engine::drawText(const TextOptions& opt) {
    if (gfx_) mogu::drawText(*gfx_, *fonts_, opt);
}

Playback Engine::play(const std::string& id, const PlayOptions& options) {
    auto asset = assets_->resolveSound(id);
    if (!asset) return Playback();
    // Starts once the data is there; a failed sound never plays.
    return audio_->play(DeferredSound([asset](SoundReady ready) {
                            asset->onLoad([ready](const SoundBuf& d) { ready(d); });
                        }),
                        options);
}

double Engine::volume() const {
    return audio_->volume();
}
double Engine::volume(double v) {
    return audio_->volume(v);
}
Playback Engine::burp(const PlayOptions& options) {
    return audio_->burp(options);
}

void Engine::shake(double strength) {
    if (gfx_) gfx_->shake(strength);
}

// ---- Further loaders ----

AssetPtr<SpriteAtlasData> Engine::loadSpriteAtlas(const std::string& url, SpriteAtlasTable table) {
    return assets_->loadSpriteAtlas(url, std::move(table));
}

AssetPtr<SpriteData> Engine::loadSprite(std::optional<std::string> id,
                                        std::vector<std::string> urls, LoadSpriteOpt opt) {
    return assets_->loadSprite(std::move(id), std::move(urls), std::move(opt));
}

AssetPtr<SpriteData> Engine::loadSprite(std::optional<std::string> id,
                                        std::vector<ImageData> images, LoadSpriteOpt opt) {
    return assets_->loadSprite(std::move(id), std::move(images), std::move(opt));
}

AssetPtr<BitmapFontData> Engine::loadBitmapFont(std::optional<std::string> id,
                                                const std::string& url, int cellWidth,
                                                int cellHeight, BitmapFontOpt opt) {
    return assets_->loadBitmapFont(std::move(id), url, cellWidth, cellHeight, std::move(opt));
}

AssetPtr<std::any> Engine::loadJSON(std::optional<std::string> id, const std::string& url) {
    return assets_->loadJSON(std::move(id), url);
}

AssetPtr<std::any> Engine::load(std::optional<std::string> id, std::function<std::any()> work) {
    return assets_->load(std::move(id), std::move(work));
}

AssetPtr<BitmapFontData> Engine::getBitmapFont(const std::string& id) const {
    return assets_->getBitmapFont(id);
}

AssetPtr<std::any> Engine::getAsset(const std::string& id) const {
    return assets_->getAsset(id);
}

// ---- end Further loaders ----

} // namespace mogu
