/*
 * Gives the process one temporary directory and reads and writes whole files as bytes. The
 * directory is made at the first request; later requests only empty it, so its path stays valid
 * while files from earlier inputs vanish.
 */
#include "fuzz/scratch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Memory-backed when the machine has /dev/shm: the targets write a few files per input.
std::string make_directory() {
    std::string pattern = (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
    pattern += "/zant_fuzz_XXXXXX";
    // mkdtemp replaces the six X in place, so afterwards the string holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    return pattern;
}

struct Directory {
    std::string path = make_directory();
    ~Directory() {
        // With an error_code remove_all reports failure without a filesystem exception, which must
        // not leave a destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

} // namespace

const std::string& fresh_scratch_directory() {
    // Built on the first call and destroyed at normal process exit.
    static Directory directory;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory.path))
        fs::remove_all(entry.path());
    return directory.path;
}

void write_file(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool file_exists(const std::string& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

} // namespace fuzz
