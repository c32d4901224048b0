/*
 * Starts the easings example and passes the shared runner's status out as the exit code.
 */
#include "examples/easings/easings.h"
#include "examples/example_main.h"

int main() {
    return mogu::examples::runExampleProgram("Easings", mogu::examples::easingsOptions(),
                                             mogu::examples::runEasings);
}
