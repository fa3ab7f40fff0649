// VocList: writes every record of a dictionary file out as text, in the form VocMake reads.
#pragma once

namespace lister {

// The whole program. Gives the exit code on success; every failure throws the FatalError of
// dictionary/console.h, which run_tool reports.
int run(int argc, char** argv);

} // namespace lister
