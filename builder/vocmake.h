// VocMake: a dictionary file built from a source text, in its three phases.
#pragma once

namespace builder {

// The whole program: banner, analysis, sort and writing, "Ok". Gives the exit code on success;
// every failure throws the FatalError of dictionary/console.h, which run_tool reports.
int run(int argc, char** argv);

} // namespace builder
