#pragma once

#include <vector>

namespace mogu {

// Frames per second, recomputed about once a second from the frame times since the last
// update.
struct FPSCounter {
    std::vector<double> dts;
    double timer = 0;
    int fps = 0;

    void tick(double dt);
};

} // namespace mogu
