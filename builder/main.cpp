/*
 * Hands the builder's run to run_tool and returns its result as exit code.
 */
#include "builder/vocmake.h"
#include "dictionary/console.h"

int main(int argc, char** argv) {
    return dictionary::console::run_tool(builder::run, argc, argv);
}
