#pragma once

#include "engine/media/text/bitmap_font.h"
#include "engine/media/text/font_atlas.h"
#include "engine/media/text/font_data.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace mogu {

// What a font name stands for: nothing usable yet (still loading, or failed), a loaded
// font, a family the platform knows, or a loaded bitmap font.
using ResolvedFont = std::variant<std::monostate, FontData, std::string, BitmapFontData>;

// The engine-wide font atlas cache, one atlas per family, kept for the engine's life; and
// the resolution of font names to families.
class Fonts {
  public:
    // The platform's generic "monospace" family is made from these bytes on first use.
    explicit Fonts(std::span<const uint8_t> monospaceBytes);

    // Registered fonts by id: nothing when the id is not registered, otherwise the loaded
    // font or, while it is pending or failed, std::monostate.
    using Lookup = std::function<std::optional<ResolvedFont>(const std::string& id)>;
    void setLookup(Lookup lookup) { lookup_ = std::move(lookup); }
    // Whether loading has completed; an unknown name is an error only after that.
    void setLoadedCheck(std::function<bool()> check) { loaded_ = std::move(check); }

    // The font used when a text names none.
    const std::string& defaultFont() const { return defaultFont_; }
    void setDefaultFont(std::string name) { defaultFont_ = std::move(name); }

    // Registered id first, then platform family; once loading has completed an unknown
    // name throws "Font not found: <name>".
    ResolvedFont resolve(const std::string& name);
    bool isPlatformFamily(const std::string& family) const { return family == "monospace"; }

    // The family's atlas, created on first use; nullptr when the font is not usable or is a
    // bitmap font.
    FontAtlas* atlasFor(const ResolvedFont& font);

    // A second atlas of the platform's "monospace", made on first use: the error screen
    // falls back on it when the shared one is full, as that may be the very error it shows.
    FontAtlas& spareAtlas();

  private:
    // The platform's one face, made on first use and named by the family that first asks.
    const std::shared_ptr<FontFace>& platformFace(const std::string& family);
    FontAtlas& atlasOf(const std::shared_ptr<FontFace>& face, const std::string& filter,
                       const std::optional<FontOutline>& outline);

    std::span<const uint8_t> monospaceBytes_;
    std::shared_ptr<FontFace> monospace_;
    std::map<std::string, FontAtlas, std::less<>> atlases_;
    std::unique_ptr<FontAtlas> spare_;
    Lookup lookup_;
    std::function<bool()> loaded_;
    std::string defaultFont_ = "monospace";
};

} // namespace mogu
