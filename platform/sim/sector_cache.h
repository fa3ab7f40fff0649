// DOS's sector buffers: file data passes through a few 512-byte buffers, so that small reads and
// writes do not each become a host system call. Written data stays in its buffer until the buffer
// is needed for another sector or the file is closed.
//
// Beneath them, the host file is read a run of sectors at a time, and the buffers are filled from
// that run: a file read from start to end costs a system call per run, not one per sector. The run
// is dropped when a sector of its file is written back, when the file is cut, and when the handle
// it was read through is closed.
#pragma once

#include <stdint.h>

#include <array>
#include <cstddef>

namespace platform::sim {

struct FileKey {
    uint64_t device = 0, inode = 0;
    friend bool operator==(const FileKey&, const FileKey&) = default;
};

class SectorCache {
  public:
    static constexpr uint32_t kSectorSize = 512;
    static constexpr std::size_t kBuffers = 4;

    // Copy `count` bytes at `position` of the file (whose length is `size`) out of or into the
    // buffers, reading sectors from `fd` as needed. False on a host input/output error.
    bool read(FileKey key, int fd, uint32_t position, uint32_t size, uint8_t* out, uint32_t count);
    bool write(FileKey key, int fd, uint32_t position, uint32_t size, const uint8_t* in,
               uint32_t count);
    bool cached(FileKey key, uint32_t sector) const;
    // Write back what `fd` wrote; forget the sectors of a file cut to `size`.
    bool flush(int fd);
    void truncate(FileKey key, uint32_t size);
    unsigned host_reads() const { return host_reads_; }
    unsigned host_writes() const { return host_writes_; }

  private:
    struct Buffer {
        bool used = false;
        FileKey key;
        int fd = -1;
        uint32_t sector = 0;
        uint32_t valid = 0; // bytes of the file in this sector
        bool dirty = false;
        uint64_t last_use = 0;
        std::array<uint8_t, kSectorSize> data{};
    };
    Buffer* get(FileKey key, int fd, uint32_t sector, uint32_t size, bool& ok);
    bool write_back(Buffer& b);
    // Fills b.data with the b.valid bytes of its sector, from the run (read anew if need be).
    bool fill(Buffer& b, uint32_t size);
    void drop_run_of(FileKey key);

    static constexpr uint32_t kRunSectors = 16;
    struct Run {
        bool used = false;
        FileKey key;
        int fd = -1;
        uint32_t first_sector = 0;
        uint32_t bytes = 0; // read from the host, from the first sector on
        std::array<uint8_t, kRunSectors * kSectorSize> data{};
    };

    std::array<Buffer, kBuffers> buffers_;
    Run run_;
    uint64_t clock_ = 0;
    unsigned host_reads_ = 0;
    unsigned host_writes_ = 0;
};

} // namespace platform::sim
