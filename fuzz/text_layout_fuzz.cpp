// Arbitrary UTF-8 with style tags laid out at arbitrary sizes, spacings and wrap widths, in
// the game's font and in the monospace family.
#include "engine/media/text/fonts.h"
#include "engine/media/text/format_text.h"
#include "shell/common/asset_table.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

using namespace mogu;

namespace {

void require(bool ok) {
    // abort() makes the fuzzer report the input, and unlike assert it still works when NDEBUG is
    // defined.
    if (!ok) std::abort();
}

// Members initialise in declaration order, so silverBytes must stay above silver, which is built
// from it.
struct Harness {
    std::vector<uint8_t> silverBytes = readAsset("/assets/Silver.ttf").value();
    FontData silver = fontDataFromBytes("silverFont", silverBytes);
    std::unique_ptr<Fonts> fonts;

    Harness() { reset(); }
    // A full atlas refuses new characters for good; start over with empty ones.
    void reset() { fonts = std::make_unique<Fonts>(monospaceFontBytes()); }
};

CharTransform shifted(int index, const std::string&) {
    CharTransform t;
    t.pos = Vec2(index % 3, -1);
    t.color = Color(255, 128, 0);
    return t;
}

CharTransform grown(int, const std::string& ch) {
    CharTransform t;
    t.scale = Vec2(1.5, ch.size());
    t.angle = 10;
    t.opacity = 0.5;
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for later ones, so characters gather in the atlases until
    // the catch below resets them.
    static Harness h;
    // Six bytes steer the options and the rest is text; an input of exactly six gives an empty
    // text.
    if (size < 6) return 0;
    TextOptions opt;
    // Bytes up to 32 give width 0, which skips the exact-width check below; 33 gives 3 and 255
    // gives 669.
    opt.width = data[0] < 32 ? 0 : (data[0] - 32) * 3.0;
    opt.size = data[1];
    opt.letterSpacing = static_cast<int8_t>(data[2]) / 4.0;
    opt.lineSpacing = static_cast<int8_t>(data[3]);
    opt.align = data[4] % 3 == 0 ? "left" : data[4] % 3 == 1 ? "center" : "right";
    const uint8_t flags = data[5];
    if (flags & 1)
        opt.font = h.silver;
    else
        opt.font = std::string("monospace");
    if (flags & 2) opt.transform = shifted;
    if (flags & 4) opt.scale = Vec2(0.5, 2);
    opt.styles = {{"a", shifted}, {"b", grown}};
    opt.text = std::string(reinterpret_cast<const char*>(data + 6), size - 6);

    FormattedText out;
    try {
        out = formatText(*h.fonts, opt);
    } catch (const std::runtime_error& e) {
        // Only a full atlas is an accepted failure; a runtime_error with another message aborts.
        require(std::string(e.what()) == "Font atlas exceeds character limit");
        h.reset();
        return 0;
    }
    // A laid-out character takes at least one byte of text, so the byte count is an upper limit: a
    // two-byte letter still gives one character.
    require(out.chars.size() <= opt.text->size());
    require(std::isfinite(out.width) && std::isfinite(out.height));
    // An empty text lays out to nothing at all.
    if (opt.width > 0 && !opt.text->empty()) require(out.width == opt.width);
    for (const FormattedChar& c : out.chars) {
        require(!c.ch.empty() && c.ch != "\n");
        require(std::isfinite(c.pos.x) && std::isfinite(c.pos.y));
        require(c.width >= 0 && c.height >= 0);
    }
    return 0;
}
