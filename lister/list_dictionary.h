// VocList: writes every record of a dictionary file out as text, in the form VocMake reads.
#pragma once

namespace lister {

// The whole program. Gives the exit code on success; every failure ends the program through
// fatal_error.
int run(int argc, char** argv);

} // namespace lister
