#pragma once

namespace mogu {

// Opens /dev/null on standard input, output and error where the program was started with
// them closed (`2>&-`, some launchers). Otherwise the next file opened takes the free number:
// the X server's connection, say, which the lines written to stderr (the program's own and
// its libraries', such as ALSA's) would then corrupt. Call it first, before anything opens a
// file.
void openClosedStandardStreams();

} // namespace mogu
