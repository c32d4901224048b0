/*
 * Hands the arena's options and setup function to the example runner.
 */
#include "examples/arena/arena.h"
#include "examples/example_main.h"

int main() {
    return mogu::examples::runExampleProgram("Arena", mogu::examples::arenaOptions(),
                                             mogu::examples::runArena);
}
