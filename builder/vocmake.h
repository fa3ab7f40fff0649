// VocMake: a dictionary file built from a source text, in its three phases.
#pragma once

namespace builder {

// The whole program: banner, analysis, sort and writing, "Ok". Gives the exit code on success;
// every failure ends the program through fatal_error.
int run(int argc, char** argv);

} // namespace builder
