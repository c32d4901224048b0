#pragma once

#include <string_view>

namespace mogu {

// Makes a closed stderr or stdout pipe an ordinary write error instead of a signal that ends
// the process: a diagnostic nobody reads must never stop the game.
void ignoreBrokenPipes();

// Writes `line` and a newline to stderr at once (loader threads write too). A failed write
// (reader gone, disk full) is dropped and leaves the stream usable for the next line.
void writeStderrLine(std::string_view line);

} // namespace mogu
