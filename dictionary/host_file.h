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
    bool read(void* buffer, uint16_t count, uint16_t& got) override;
    bool write(const void* buffer, uint16_t count) override;
    bool seek(uint32_t offset) override;
    bool length(uint32_t& bytes) override;
    bool close() override;

    // Records read or written in passing need not be copied: a view or a space in the buffer
    // holds at most this many bytes.
    static constexpr uint16_t kViewLimit = 4096;

    // The next `count` bytes where the buffer holds them, valid until the next call on this
    // file, and the position moved past them; nullptr when the file has not that many bytes left
    // or cannot be read.
    const uint8_t* view(uint16_t count);

    // Room in the buffer for up to `count` bytes at the position, or nullptr when the file is
    // not open or the buffer could not be written out. The caller fills it and then, before any
    // other call on this file, gives commit the number of bytes it wrote there (at most `count`).
    uint8_t* space(uint16_t count);
    // Those bytes are written at the position, which moves past them; false when a block of the
    // buffer could not be written out.
    bool commit(uint16_t count);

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
    bool flush();
    // Reads at position_ into the buffer, at least `needed` bytes where the file has them.
    bool fill(size_t needed);
    bool holds(size_t count) const; // the buffer holds `count` bytes from position_, as read

    int fd_ = -1;
    uint64_t position_ = 0;
    std::unique_ptr<uint8_t[]> buffer_;
    uint64_t buffer_offset_ = 0; // file offset of buffer_[0]
    size_t buffer_length_ = 0;   // bytes of buffer_ in use
    bool dirty_ = false;         // buffer_ holds bytes not yet written
};

} // namespace dictionary
