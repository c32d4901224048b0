/*
 * Turns font names into usable fonts, and those into the glyph atlases that layout fills.
 * Registered fonts and the platform family both end in one map of atlases keyed by family name,
 * while the spare atlas stays outside it.
 */
#include "engine/media/text/fonts.h"

#include <stdexcept>

namespace mogu {

// Only a view is kept: the bytes must stay alive until the platform face is first made, which
// copies them.
Fonts::Fonts(std::span<const uint8_t> monospaceBytes) : monospaceBytes_(monospaceBytes) {}

ResolvedFont Fonts::resolve(const std::string& name) {
    if (lookup_) {
        if (auto found = lookup_(name)) return *found;
    }
    if (isPlatformFamily(name)) return name;
    // With no check set, an unknown name throws at once.
    if (loaded_ && !loaded_()) return std::monostate{};
    throw std::runtime_error("Font not found: " + name);
}

FontAtlas* Fonts::atlasFor(const ResolvedFont& font) {
    if (const auto* data = std::get_if<FontData>(&font)) {
        if (!data->fontface) return nullptr;
        return &atlasOf(data->fontface, data->filter, data->outline);
    }
    if (const auto* family = std::get_if<std::string>(&font)) {
        if (!isPlatformFamily(*family)) return nullptr;
        return &atlasOf(platformFace(*family), "linear", std::nullopt);
    }
    return nullptr;
}

const std::shared_ptr<FontFace>& Fonts::platformFace(const std::string& family) {
    if (!monospace_) monospace_ = std::make_shared<FontFace>(family, monospaceBytes_);
    return monospace_;
}

FontAtlas& Fonts::spareAtlas() {
    if (!spare_) {
        // Shares the platform's face but none of its placed cells, so a full main atlas does not
        // affect it.
        spare_ = std::make_unique<FontAtlas>(platformFace("monospace"), "linear", std::nullopt);
    }
    return *spare_;
}

FontAtlas& Fonts::atlasOf(const std::shared_ptr<FontFace>& face, const std::string& filter,
                          const std::optional<FontOutline>& outline) {
    // The first face seen under a family name owns its atlas, like a font set entry.
    auto it = atlases_.find(face->family());
    if (it == atlases_.end()) {
        it = atlases_.try_emplace(face->family(), face, filter, outline).first;
    }
    // Map nodes do not move when others are added, so this reference stays valid as the map grows.
    return it->second;
}

} // namespace mogu
