/*
 * Runs merger::run through run_tool, whose result becomes the exit code.
 */
#include "dictionary/console.h"
#include "merger/merge_dictionaries.h"

int main(int argc, char** argv) {
    return dictionary::console::run_tool(merger::run, argc, argv);
}
