/*
 * Starts the platformer; its set-up goes as a function pointer, called once the engine exists.
 */
#include "examples/example_main.h"
#include "examples/platformer/platformer.h"

int main() {
    return mogu::examples::runExampleProgram("Platformer", mogu::examples::platformerOptions(),
                                             mogu::examples::runPlatformer);
}
