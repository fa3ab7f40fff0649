/*
 * Hands out blocks by moving an offset through malloc'd chunks of 1 MiB, starting a new chunk when
 * the last has no room. A block is never freed singly. release frees every chunk and leaves the
 * arena ready for use again.
 */
#include "builder/arena.h"

#include <cstdlib>

namespace builder {

namespace {

constexpr size_t kMaxChunks = size_t(1) << (32 - Arena::kChunkBits);

} // namespace

uint32_t Arena::allocate(size_t size, size_t alignment) {
    if (size == 0) size = 1; // every block has an address of its own inside its chunk
    if (size > kChunkSize) return kNoBlock;
    if (limit_ != 0 && limit_used_ + size > limit_) return kNoBlock;
    // With 5 bytes used and alignment 8 this gives 3.
    size_t padding = (0 - used_in_last_) & (alignment - 1); // alignment is a power of two
    if (!chunks_.empty() && kChunkSize - used_in_last_ >= size + padding) {
        used_in_last_ += padding;
    } else {
        // Stopping at 4095 chunks keeps a handle's top 12 bits below 0xFFF, so none equals
        // kNoBlock.
        if (chunks_.size() + 1 >= kMaxChunks) return kNoBlock;
        auto* chunk = static_cast<uint8_t*>(std::malloc(kChunkSize));
        if (chunk == nullptr) return kNoBlock;
        chunks_.push_back(chunk);
        used_in_last_ = 0;
    }
    uint32_t handle = uint32_t(((chunks_.size() - 1) << kChunkBits) | used_in_last_);
    used_in_last_ += size;
    limit_used_ += size;
    return handle;
}

void Arena::release() {
    for (uint8_t* chunk : chunks_)
        std::free(chunk);
    chunks_.clear();
    used_in_last_ = kChunkSize;
    limit_used_ = 0;
}

} // namespace builder
