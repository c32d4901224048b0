#pragma once

// The font the text tests lay out with, and its advances measured independently of the
// engine, straight from FreeType.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace mogu::testfont {

inline std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing font " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline const std::vector<uint8_t>& monoBytes() {
    static const auto bytes = readFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    return bytes;
}

// A proportional font whose combining marks have no advance.
inline const std::vector<uint8_t>& sansBytes() {
    static const auto bytes = readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return bytes;
}

// The game's own font.
inline const std::vector<uint8_t>& silverBytes() {
    static const auto bytes = readFile(MOGU_SOURCE_DIR "/assets/Silver.ttf");
    return bytes;
}

// The advance of `c` at 64 px, rounded up to a whole pixel: the width of its atlas cell.
inline int cellWidth(char32_t c, const std::vector<uint8_t>& bytes = monoBytes()) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    FT_Init_FreeType(&lib);
    FT_New_Memory_Face(lib, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face);
    FT_Set_Pixel_Sizes(face, 0, 64);
    FT_Load_Char(face, c, FT_LOAD_NO_HINTING);
    const double adv = face->glyph->linearHoriAdvance / 65536.0;
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return static_cast<int>(std::ceil(adv));
}

} // namespace mogu::testfont
