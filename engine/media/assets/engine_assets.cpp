/*
 * Connects the engine object to its asset store: one setup step creates the store and wires it to
 * the renderer and the completion callback, and the remaining methods mostly forward to it, moving
 * their by-value arguments along. Setup must come first, because the forwarding methods use the
 * store unchecked. A renderer, if there is to be one, must exist before setup, or the shader
 * lookup and the built-in pictures are skipped.
 */
#include "engine/media/engine_media.h"
#include "engine/media/gfx/gfx.h"

namespace mogu {

void EngineMedia::initAssets() {
    // The context is looked up at each call rather than stored, so the store gets null while there
    // is no renderer. This callback and the two below capture this, so the engine object must stay
    // at its address while they can be called.
    assets_ = std::make_unique<AssetStore>(
        platform_, [this]() -> GfxContext* { return gfx_ ? &gfx_->ctx() : nullptr; },
        platform_.loaderThreads());
    pumpCompletions_ = [this] { assets_->pump(); };
    if (gfx_)
        gfx_->setShaderLookup(
            [this](const std::string& name) { return assets_->resolveShader(name); });
    // Without a renderer they could only fail to pack.
    if (gfx_) assets_->loadBuiltinPictures();
}

std::string EngineMedia::loadRoot(std::optional<std::string> path) {
    return assets_->loadRoot(std::move(path));
}

AssetPtr<SpriteData> EngineMedia::loadSprite(std::optional<std::string> id, const std::string& url,
                                             LoadSpriteOpt opt) {
    return assets_->loadSprite(std::move(id), url, std::move(opt));
}

AssetPtr<SpriteData> EngineMedia::loadSprite(std::optional<std::string> id, const ImageData& image,
                                             LoadSpriteOpt opt) {
    return assets_->loadSprite(std::move(id), image, std::move(opt));
}

AssetPtr<SoundBuf> EngineMedia::loadSound(std::optional<std::string> id, const std::string& url) {
    return assets_->loadSound(std::move(id), url);
}

AssetPtr<SoundBuf> EngineMedia::loadSound(std::optional<std::string> id,
                                          std::vector<uint8_t> bytes) {
    return assets_->loadSound(std::move(id), std::move(bytes));
}

AssetPtr<FontData> EngineMedia::loadFont(const std::string& id, const std::string& url,
                                         FontOptions opt) {
    return assets_->loadFont(id, url, std::move(opt));
}

AssetPtr<FontData> EngineMedia::loadFont(const std::string& id, std::vector<uint8_t> bytes,
                                         FontOptions opt) {
    return assets_->loadFont(id, std::move(bytes), std::move(opt));
}

AssetPtr<ShaderData> EngineMedia::loadShader(std::optional<std::string> name,
                                             std::optional<std::string> vert,
                                             std::optional<std::string> frag) {
    return assets_->loadShader(std::move(name), std::move(vert), std::move(frag));
}

AssetPtr<ShaderData> EngineMedia::getShader(const std::string& name) const {
    return assets_->getShader(name);
}

void EngineMedia::setPostShader(std::optional<std::string> name,
                                std::variant<Uniform, std::function<Uniform()>> uniform) {
    // Without a renderer the request is dropped; nothing here keeps it for later. No name sets a
    // default-built ShaderRef in place of a named one.
    if (!gfx_) return;
    gfx_->setPostShader(name ? ShaderRef(*name) : ShaderRef());
    gfx_->setPostShaderUniform(std::move(uniform));
}

double EngineMedia::loadProgress() const {
    // Reads as complete (1) before the store exists, so this may be called ahead of initAssets.
    return assets_ ? assets_->loadProgress() : 1;
}

AssetPtr<SpriteData> EngineMedia::getSprite(const std::string& id) const {
    return assets_->getSprite(id);
}

AssetPtr<SoundBuf> EngineMedia::getSound(const std::string& id) const {
    return assets_->getSound(id);
}

AssetPtr<FontData> EngineMedia::getFont(const std::string& id) const {
    return assets_->getFont(id);
}

} // namespace mogu
