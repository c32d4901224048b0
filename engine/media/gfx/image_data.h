#pragma once

#include <cstdint>
#include <vector>

namespace mogu {

// Decoded pixels: width x height RGBA, 8 bits per channel, rows top to bottom.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> data;

    const uint8_t* pixel(int x, int y) const {
        return data.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

} // namespace mogu
