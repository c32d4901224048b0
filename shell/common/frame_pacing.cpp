/*
 * Computes frame times without keeping state: due at 100 with period 16, the next start is 116, or
 * 130 if it is already 130.
 */
#include "shell/common/frame_pacing.h"

namespace mogu {

double refreshPeriodMs(int refreshHz) {
    return 1000.0 / (refreshHz > 0 ? refreshHz : 60);
}

double nextFrameStart(double dueMs, double periodMs, double nowMs) {
    const double next = dueMs + periodMs;
    return next > nowMs ? next : nowMs;
}

} // namespace mogu
