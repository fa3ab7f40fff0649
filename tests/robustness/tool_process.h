// A tool run as a separate process, with the faults that Linux can put in its way: a limit on
// the size of every file it writes (RLIMIT_FSIZE, the write that fails after N bytes), a limit on
// its address space (RLIMIT_AS, the allocation that fails), and, for a test run as root, the rights
// of an ordinary user, so that files without permission stay closed to it. Also a folder of its own
// per test, and a snapshot of the files in it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace robustness {

struct ProcessResult {
    int exit_code = -1;
    std::string output; // standard output, CP866 as the console shows it as UTF-8
};

struct Faults {
    std::optional<uint64_t> file_size_limit{}; // no file grows past this many bytes
    // Bytes of address space; below what the program needs to be loaded at all it ends with 127.
    std::optional<uint64_t> address_space_limit{};
    bool ordinary_user = false; // root drops to "nobody", for whom permissions hold
};

ProcessResult run_tool(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& directory, const Faults& faults = {});

// Counts one fault put in a tool's way, for the figures the robustness tests print at the end.
void count_fault();

class Folder {
  public:
    Folder(); // readable and writable for the ordinary user too
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

    // Every file below the folder with its bytes (a directory as "<dir>", a link as its target).
    std::map<std::string, std::string> snapshot() const;

  private:
    std::string path_;
};

// The UTF-8 a CP866 text constant shows as on the console.
std::string console_text(const std::string& cp866);

} // namespace robustness
