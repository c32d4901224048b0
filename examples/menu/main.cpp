/*
 * Starts the menu example; the temporary options object outlives the whole frame loop.
 */
#include "examples/example_main.h"
#include "examples/menu/menu.h"

int main() {
    return mogu::examples::runExampleProgram("Menu", mogu::examples::menuOptions(),
                                             mogu::examples::runMenu);
}
