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
    gfx_ = gfx;
    if (gfx)
        canvasOfGfx_.emplace(*gfx);
    else
        canvasOfGfx_.reset();
    setCanvas(gfx ? &*canvasOfGfx_ : nullptr);
}

void EngineMedia::initText(const std::string& defaultFont) {
    fonts_ = std::make_unique<Fonts>(platform_.monospaceFont());
    fonts_->setDefaultFont(defaultFont);
    fonts_->setLookup([this](const std::string& id) -> std::optional<ResolvedFont> {
        auto asset = assets_->getFont(id);
        if (!asset) return std::nullopt;
        if (asset->loaded() && asset->data()) return ResolvedFont(*asset->data());
        return ResolvedFont(std::monostate{});
    });
    fonts_->setLoadedCheck([this] { return loaded_; });
}

std::shared_ptr<TextComp> EngineMedia::text(std::string content, TextCompOptions opt) {
    return mogu::text(*fonts_, std::move(content), std::move(opt));
}

void EngineMedia::drawText(const TextOptions& opt) {
    if (gfx_) mogu::drawText(*gfx_, *fonts_, opt);
}

Playback EngineMedia::play(const std::string& id, const PlayOptions& options) {
    auto asset = assets_->resolveSound(id);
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

} // namespace mogu
