/*
 * Serves file reads and writes through a few buffers keyed by file and sector, not by handle, so
 * two handles on one file share the same bytes. Both directions split a request at sector borders
 * and take each buffer from get, which evicts the least recently used one and fills it through the
 * run. Written data reaches the host only on eviction or flush, so a write error can surface in a
 * later call, even one for another file.
 */
#include "platform/sim/sector_cache.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace platform::sim {

bool SectorCache::cached(FileKey key, uint32_t sector) const {
    for (const Buffer& b : buffers_)
        if (b.used && b.key == key && b.sector == sector) return true;
    return false;
}

void SectorCache::drop_run_of(FileKey key) {
    if (run_.used && run_.key == key) run_.used = false;
}

bool SectorCache::fill(Buffer& b, uint32_t size) {
    uint32_t start = b.sector * kSectorSize;
    // The run may end inside a sector, so the end of the valid bytes is compared, not just the
    // sector number.
    bool in_run = run_.used && run_.key == b.key && b.sector >= run_.first_sector &&
                  start + b.valid <= run_.first_sector * kSectorSize + run_.bytes;
    if (!in_run) {
        // Stops at the file's end: with size 9000 and sector 16, start is 8192 and 808 bytes are
        // wanted.
        uint32_t want = std::min<uint32_t>(uint32_t(run_.data.size()), size - start);
        ssize_t got = ::pread(b.fd, run_.data.data(), want, off_t(start));
        // A short read will do if it covers this sector's valid bytes.
        run_.used = got >= ssize_t(b.valid);
        if (!run_.used) return false;
        run_.key = b.key;
        run_.fd = b.fd;
        run_.first_sector = b.sector;
        run_.bytes = uint32_t(got);
    }
    std::memcpy(b.data.data(), run_.data.data() + (start - run_.first_sector * kSectorSize),
                b.valid);
    return true;
}

bool SectorCache::write_back(Buffer& b) {
    if (!b.dirty) return true;
    // The run may hold this sector's old bytes; kept, it would refill the buffer with them after
    // an eviction.
    drop_run_of(b.key);
    ++host_writes_;
    off_t at = off_t(b.sector) * kSectorSize;
    bool ok = ::pwrite(b.fd, b.data.data(), b.valid, at) == ssize_t(b.valid);
    b.dirty = false;
    return ok;
}

SectorCache::Buffer* SectorCache::get(FileKey key, int fd, uint32_t sector, uint32_t size,
                                      bool& ok) {
    ++clock_;
    for (Buffer& b : buffers_)
        if (b.used && b.key == key && b.sector == sector) {
            b.last_use = clock_;
            return &b;
        }
    Buffer* victim =
        &*std::min_element(buffers_.begin(), buffers_.end(), [](const Buffer& a, const Buffer& b) {
            // Unused buffers come first, then the one with the oldest use.
            if (a.used != b.used) return !a.used;
            return a.last_use < b.last_use;
        });
    // ok is only ever cleared here, so a caller's loop gathers errors over all its sectors.
    if (victim->used && !write_back(*victim)) ok = false;
    Buffer& b = *victim;
    b = Buffer{};
    b.used = true;
    b.key = key;
    b.fd = fd;
    b.sector = sector;
    b.last_use = clock_;
    uint32_t start = sector * kSectorSize;
    // With size 1000, sector 1 has 488 valid bytes; sector 2 starts past the end, has none and
    // needs no host read.
    b.valid = size > start ? std::min(kSectorSize, size - start) : 0;
    if (b.valid > 0) {
        // Counts sectors filled, including those copied from the run without a system call.
        ++host_reads_;
        if (!fill(b, size)) ok = false;
    }
    return &b;
}

bool SectorCache::read(FileKey key, int fd, uint32_t position, uint32_t size, uint8_t* out,
                       uint32_t count) {
    bool ok = true;
    while (count > 0) {
        uint32_t sector = position / kSectorSize, within = position % kSectorSize;
        // 100 bytes at position 500 become 12 from sector 0 and 88 from sector 1.
        uint32_t n = std::min(count, kSectorSize - within);
        Buffer* b = get(key, fd, sector, size, ok);
        std::memcpy(out, b->data.data() + within, n);
        out += n;
        position += n;
        count -= n;
    }
    return ok;
}

bool SectorCache::write(FileKey key, int fd, uint32_t position, uint32_t size, const uint8_t* in,
                        uint32_t count) {
    bool ok = true;
    while (count > 0) {
        uint32_t sector = position / kSectorSize, within = position % kSectorSize;
        uint32_t n = std::min(count, kSectorSize - within);
        Buffer* b = get(key, fd, sector, size, ok);
        std::memcpy(b->data.data() + within, in, n);
        b->valid = std::max(b->valid, within + n);
        b->dirty = true;
        // The buffer passes to the latest writer's handle, so flushing that handle writes it back.
        b->fd = fd;
        in += n;
        position += n;
        size = std::max(size, position);
        count -= n;
    }
    return ok;
}

bool SectorCache::flush(int fd) {
    if (run_.used && run_.fd == fd) run_.used = false;
    bool ok = true;
    for (Buffer& b : buffers_)
        if (b.used && b.fd == fd) {
            // write_back stands first so that it still runs for the remaining buffers after one
            // has failed.
            ok = write_back(b) && ok;
            b.used = false;
        }
    return ok;
}

void SectorCache::truncate(FileKey key, uint32_t size) {
    drop_run_of(key);
    for (Buffer& b : buffers_) {
        if (!b.used || !(b.key == key)) continue;
        uint32_t start = b.sector * kSectorSize;
        // Cut to 700, sector 2 is forgotten, unwritten data included, while sector 1 keeps 188
        // bytes.
        if (start >= size)
            b.used = false;
        else
            b.valid = std::min(b.valid, size - start);
    }
}

} // namespace platform::sim
