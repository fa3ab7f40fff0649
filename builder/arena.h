// Storage that is given back all at once: the sort run's pages and every item made during the run.
// Blocks are reached by 32-bit handles, so that a sort element that names a block stays 4 bytes.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <vector>

namespace builder {

class Arena {
  public:
    static constexpr uint32_t kNoBlock = 0xFFFFFFFF;
    static constexpr size_t kChunkBits = 20;
    static constexpr size_t kChunkSize = size_t(1) << kChunkBits;

    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() { release(); }

    // A block of `size` bytes (at most one chunk) at a multiple of `alignment` (a power of two),
    // or kNoBlock when the memory is used up. Items are packed: alignment 1 by default.
    uint32_t allocate(size_t size, size_t alignment = 1);
    uint8_t* at(uint32_t handle) const {
        return chunks_[handle >> kChunkBits] + (handle & (kChunkSize - 1));
    }
    void release();

    // Bytes of chunks held, and the most the arena may hold (for running short of memory on
    // purpose); 0 means no limit.
    size_t held() const { return chunks_.size() * kChunkSize; }
    void set_limit(size_t bytes) { limit_ = bytes; }

  private:
    std::vector<uint8_t*> chunks_;
    size_t used_in_last_ = kChunkSize;
    size_t limit_ = 0;
    size_t limit_used_ = 0;
};

} // namespace builder
