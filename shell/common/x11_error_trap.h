#pragma once

#include <string>

namespace mogu {

// While one lives, an X protocol error is remembered instead of ending the process through
// Xlib's default handler, which prints its own report and exits: SDL probes GLX before it
// sets a handler of its own, and a driver that cannot be loaded fails that probe. Does
// nothing where the program has not loaded Xlib. Main thread only.
class X11ErrorTrap {
  public:
    X11ErrorTrap();
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // The first error caught, as Xlib names it with the failed request
    // ("BadValue (integer parameter out of range for operation), request 150.3"); empty when none.
    const std::string& firstError() const;

  private:
    [[maybe_unused]] void* library_ = nullptr; // unused where there is no Xlib
    [[maybe_unused]] void* previous_ = nullptr;
};

} // namespace mogu
