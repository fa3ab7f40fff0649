// A file of bytes as the dictionary routines need it. The tools implement it over POSIX files
// (host_file.h), ZANT over the DOS file services. Every operation reports failure by its result.
#pragma once

#include <stdint.h>

namespace dictionary {

enum class OpenMode : uint8_t {
    read_only,
    read_write, // an existing file, read and written in place
    create,     // a new, empty file for reading and writing; replaces one of that name
};

class File {
  public:
    // `name` ends in a NUL byte.
    virtual bool open(const char* name, OpenMode mode) = 0;
    // Reads up to `count` bytes; `got` is below `count` only at the end of the file.
    virtual bool read(void* buffer, uint16_t count, uint16_t& got) = 0;
    // True only when all `count` bytes were written.
    virtual bool write(const void* buffer, uint16_t count) = 0;
    virtual bool seek(uint32_t offset) = 0;
    virtual bool length(uint32_t& bytes) = 0;
    virtual bool close() = 0;

  protected:
    ~File() = default;
};

// Reads exactly `count` bytes; a short read is a failure.
inline bool read_exact(File& file, void* buffer, uint16_t count) {
    uint16_t got = 0;
    return file.read(buffer, count, got) && got == count;
}

} // namespace dictionary
