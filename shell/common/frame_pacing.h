#pragma once

namespace mogu {

// The refresh period of a display reporting `refreshHz` (0 when unknown: 60 Hz).
double refreshPeriodMs(int refreshHz);

// When the frame after one that was due at `dueMs` should start, it being `nowMs` now: one
// period later, or at once when that moment has passed (a late frame does not cause a burst
// of catch-up frames).
double nextFrameStart(double dueMs, double periodMs, double nowMs);

} // namespace mogu
