// dictionary::File over a POSIX file, with a buffer so that the byte-sized reads and the
// record-sized writes of the tools do not each become a system call.
#pragma once

#include "dictionary/file.h"

#include <memory>
#include <stddef.h>
#include <stdint.h>

namespace dictionary {

class HostFile final : public File {
  public:
    HostFile() = default;
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;
    ~HostFile();

    bool open(const char* name, OpenMode mode) override;
    // Takes over a descriptor open for reading and writing (a file just made under a name of its
    // own); the file is closed when this one is.
    bool adopt(int descriptor);
    bool read(void* buffer, uint16_t count, uint16_t& got) override;
    bool write(const void* buffer, uint16_t count) override;
    bool seek(uint32_t offset) override;
    bool length(uint32_t& bytes) override;
    bool close() override;
    // Writes out the buffer; sync also waits until the file's bytes are on the disk.
    bool flush();
    bool sync();

    // `count` bytes at `offset`, past the buffer (which is written out first), for blocks large
    // enough to go in one system call. read_at fails on a short read; the position stays.
    bool read_at(uint64_t offset, uint8_t* bytes, size_t count);
    bool write_at(uint64_t offset, const uint8_t* bytes, size_t count);

    // Tells the file that it will grow to about `bytes`, before it is written from the start.
    // A failure is not reported: the writes then report a lack of space.
    void reserve(uint64_t bytes);

    bool is_open() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }

  private:
    // Reads at position_ into the buffer, at least one byte where the file has it.
    bool fill();
    bool holds(size_t count) const; // the buffer holds `count` bytes from position_, as read

    int fd_ = -1;
    uint64_t position_ = 0;
    std::unique_ptr<uint8_t[]> buffer_;
    uint64_t buffer_offset_ = 0; // file offset of buffer_[0]
    size_t buffer_length_ = 0;   // bytes of buffer_ in use
    bool dirty_ = false;         // buffer_ holds bytes not yet written
};

} // namespace dictionary
