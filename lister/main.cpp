/*
 * Runs lister::run through run_tool, whose result becomes the exit code.
 */
#include "dictionary/console.h"
#include "lister/list_dictionary.h"

int main(int argc, char** argv) {
    return dictionary::console::run_tool(lister::run, argc, argv);
}
