/*
 * Gathers frame times until they total at least a second, then turns their mean into a whole rate.
 */
#include "engine/core/fps_counter.h"

#include <cmath>
#include <numeric>

namespace mogu {

void FPSCounter::tick(double dt) {
    dts.push_back(dt);
    timer += dt;
    if (timer < 1) return;
    timer = 0;
    const double mean = std::accumulate(dts.begin(), dts.end(), 0.0) / double(dts.size());
    // Halves round up.
    fps = int(std::floor(1 / mean + 0.5));
    dts.clear();
}

} // namespace mogu
