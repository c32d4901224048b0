/*
 * Starts the swarm; a std::exception thrown during its set-up ends in status 1.
 */
#include "examples/example_main.h"
#include "examples/swarm/swarm.h"

int main() {
    return mogu::examples::runExampleProgram("Swarm", mogu::examples::swarmOptions(),
                                             mogu::examples::runSwarm);
}
