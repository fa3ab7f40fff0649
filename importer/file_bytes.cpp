/*
 * Reads a file whole into a string and, for a compressed dictionary, passes the bytes through
 * inflate_gzip. The end of the name alone decides which of the two happens.
 */
#include "importer/file_bytes.h"

#include "importer/gzip_inflate.h"
#include "importer/import_error.h"
#include "importer/messages.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace importer {

namespace {

// Lets unique_ptr close the file on every way out of read_file, exceptions included.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool ends_with(const std::string& name, std::string_view suffix) {
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

bool file_exists(const std::string& name) {
    struct stat info {};
    return ::stat(name.c_str(), &info) == 0;
}

std::string read_file(const std::string& name) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "rb"));
    if (!file) {
        // errno has to be read before another library call can change what fopen left in it.
        throw ImportError(errno == ENOENT ? MessageText(message::kFileNotFound)
                                          : MessageText(message::kCannotRead),
                          name);
    }
    std::string bytes;
    char block[1 << 16];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file.get())) > 0)
        bytes.append(block, got);
    // fread gives 0 at the end of the file as well as on an error, and only ferror tells them
    // apart.
    if (std::ferror(file.get())) throw ImportError(message::kCannotRead, name);
    return bytes;
}

std::string read_data_file(const std::string& name) {
    std::string bytes = read_file(name);
    if (ends_with(name, ".dz") || ends_with(name, ".gz")) return inflate_gzip(bytes, name);
    return bytes;
}

} // namespace importer
