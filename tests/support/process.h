// A program run as a separate process, straight through exec (no shell, so that no file name needs
// quoting), with its standard output captured and the faults that Linux can put in its way.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace support {

struct User {
    uid_t uid;
    gid_t gid;
};

struct ProcessOptions {
    std::string directory{};                   // its current directory; empty: ours
    std::string input{};                       // a file as its standard input; empty: ours
    bool with_errors = false;                  // standard error joins the output, else stays ours
    std::string errors_file{};                 // or goes into this file
    std::optional<uint64_t> file_size_limit{}; // no file grows past this many bytes (EFBIG)
    std::optional<uint64_t> address_space_limit{}; // bytes of address space (RLIMIT_AS)
    std::optional<User> user{};                    // run as this user (the caller being root)
};

struct ProcessResult {
    int exit_code = -1; // -1 when a signal ended it
    std::string output;
};

// Runs `program` (a path, or a name looked up in PATH) with the arguments. A program that cannot
// be started, or an option that cannot be arranged, fails the current test.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& arguments,
                          const ProcessOptions& options = {});

// Runs `program` in `directory` (empty: ours) with its standard input, output and error on a
// pseudo-terminal of its own; gives all it wrote there, as the terminal shows it (LF as CR LF).
std::string run_on_terminal(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& directory = {});

} // namespace support
