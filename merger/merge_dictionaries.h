// VocJoin: merges two dictionary files, both in sort-key order, into a new one.
#pragma once

namespace merger {

// The whole program. Gives the exit code on success; every failure throws the FatalError of
// dictionary/console.h, which run_tool reports.
int run(int argc, char** argv);

} // namespace merger
