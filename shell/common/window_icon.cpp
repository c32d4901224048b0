#include "shell/common/window_icon.h"

#include <array>
#include <cstddef>

namespace mogu {

// Written by the build from shell/icons/window_icon.rgba; empty when that file is absent.
extern const uint8_t kWindowIconBytes[];
extern const std::size_t kWindowIconByteCount;

namespace {

constexpr std::size_t kIconBytes = kWindowIconSize * kWindowIconSize * 4;

// Stands in while the drawn icon is missing: a red frame on black with a red corner badge.
std::array<uint8_t, kIconBytes> placeholderIcon() {
    std::array<uint8_t, kIconBytes> px{};
    for (int y = 0; y < kWindowIconSize; ++y) {
        for (int x = 0; x < kWindowIconSize; ++x) {
            const bool frame =
                x < 2 || y < 2 || x >= kWindowIconSize - 2 || y >= kWindowIconSize - 2;
            const bool badge = x >= 23 && x < 29 && y >= 3 && y < 9;
            uint8_t* p = &px[(y * kWindowIconSize + x) * 4];
            p[0] = frame || badge ? 200 : 0;
            p[1] = frame || badge ? 24 : 0;
            p[2] = frame || badge ? 24 : 0;
            p[3] = 255;
        }
    }
    return px;
}

} // namespace

std::span<const uint8_t> windowIconPixels() {
    if (kWindowIconByteCount == kIconBytes) return {kWindowIconBytes, kIconBytes};
    static const std::array<uint8_t, kIconBytes> placeholder = placeholderIcon();
    return placeholder;
}

} // namespace mogu
