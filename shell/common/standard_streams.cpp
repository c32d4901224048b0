#include "shell/common/standard_streams.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <cerrno>
#include <fcntl.h>
#endif

namespace mogu {

void openClosedStandardStreams() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // A new file takes the lowest free number, and those below this one are open by now.
        if (open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) < 0) return;
    }
#endif
}

} // namespace mogu
