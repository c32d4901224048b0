#include "shell/common/stderr_line.h"

#include <csignal>
#include <cstdio>
#include <string>

namespace mogu {

void ignoreBrokenPipes() {
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

void writeStderrLine(std::string_view line) {
    std::string text(line);
    text += '\n';
    // One call, so lines from two threads never interleave.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    if (std::ferror(stderr)) std::clearerr(stderr);
}

} // namespace mogu
