#pragma once

namespace mogu {

// SIGINT and SIGTERM end the program at once, with status 0, as closing its window does.
// SDL's own handlers only queue a quit event, which nobody reads while SDL itself waits (for
// a window manager that never maps the window, say). A signal the program was started with
// ignored (nohup, a background job) stays ignored.
void endOnStopSignals();

} // namespace mogu
