#pragma once

#include <cstdint>

namespace mogu::test {

// The program's live heap blocks made through operator new (the engine's and the game's
// objects, handlers, timers, playbacks and textures; not the C allocations inside Mesa, SDL
// or FreeType), and their usable bytes.
struct HeapCount {
    int64_t blocks = 0;
    int64_t bytes = 0;
};

HeapCount liveHeap();

} // namespace mogu::test
