#include "shell/common/stop_signals.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace mogu {

namespace {

extern "C" void endNow(int) {
    // Nothing is saved at a close, so nothing is lost; _Exit is safe in a handler.
    std::_Exit(0);
}

} // namespace

void endOnStopSignals() {
    for (const int sig : {SIGINT, SIGTERM})
        if (std::signal(sig, endNow) == SIG_IGN) std::signal(sig, SIG_IGN);
}

} // namespace mogu
