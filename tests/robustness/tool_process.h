// A tool run as a separate process, with the faults that Linux can put in its way: a limit on
// the size of every file it writes (RLIMIT_FSIZE, the write that fails after N bytes), a limit on
// its address space (RLIMIT_AS, the allocation that fails), and, for a test run as root, the rights
// of an ordinary user, so that files without permission stay closed to it. Also a folder of its own
// per test, and a snapshot of the files in it.
#pragma once

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace robustness {

using Folder = support::TempFolder;
using ProcessResult =
    support::ProcessResult; // standard output and error, as the console shows them

struct Faults {
    std::optional<uint64_t> file_size_limit{}; // no file grows past this many bytes
    // Bytes of address space; below what the program needs to be loaded at all it ends with 127.
    std::optional<uint64_t> address_space_limit{};
    bool ordinary_user = false; // root drops to "nobody", for whom permissions hold
};

// For a test whose tool runs as an ordinary user: opens the folder up to that user. Gives false,
// with the reason, when a test run as root cannot have that (a folder above is closed to others).
bool open_to_ordinary_user(const Folder& folder, std::string& why_not);

// Runs the tool in `directory`; as an ordinary user, root runs a copy of it that the user can
// reach, made in a folder of its own.
ProcessResult run_tool(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& directory, const Faults& faults = {});

// Counts one fault put in a tool's way, for the figures the robustness tests print at the end.
void count_fault();

// The UTF-8 a CP866 text constant shows as on the console.
std::string console_text(const std::string& cp866);

} // namespace robustness
