// VocJoin: merges two dictionary files, both in sort-key order, into a new one.
#pragma once

namespace merger {

// The whole program. Gives the exit code on success; every failure ends the program through
// fatal_error.
int run(int argc, char** argv);

} // namespace merger
