/*
 * Holds the PC's memory as one host buffer and moves blocks of bytes in and out by segment and
 * offset. Copies and fills go through for_each_run, which cuts a range wherever the addresses stop
 * being contiguous.
 */
#include "platform/sim/far_memory.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform::sim {

namespace {
// Program objects are placed in this memory, so it is aligned as the host's heap would be.
constexpr std::align_val_t kAlignment{64};
} // namespace

// Memory from the aligned operator new must go back through the delete with the same alignment.
void Memory::Free::operator()(uint8_t* p) const {
    ::operator delete[](p, kAlignment);
}

Memory::Memory() : bytes_(static_cast<uint8_t*>(::operator new[](kSize, kAlignment))) {
    std::memset(bytes_.get(), 0, kSize);
}

template <class Visit> void Memory::for_each_run(FarAddress at, uint32_t count, Visit visit) {
    constexpr uint32_t kSegmentSize = 0x10000;
    uint32_t offset = at.offset;
    while (count > 0) {
        uint32_t linear = FarAddress{uint16_t(offset), at.segment}.linear() & kMask;
        // A run ends at the end of the segment or of the memory. 20h bytes from offset FFF0h
        // become 10h there and 10h at offset 0 of the same segment.
        uint32_t run = std::min({count, kSegmentSize - offset, kSize - linear});
        visit(bytes_.get() + linear, run);
        count -= run;
        offset = (offset + run) % kSegmentSize;
    }
}

void Memory::copy_in(FarAddress to, const uint8_t* from, uint32_t count) {
    for_each_run(to, count, [&](uint8_t* bytes, uint32_t run) {
        std::memcpy(bytes, from, run);
        // The host buffer is contiguous, so its pointer simply advances while the PC side may
        // wrap.
        from += run;
    });
}

void Memory::copy_out(FarAddress from, uint8_t* to, uint32_t count) {
    for_each_run(from, count, [&](const uint8_t* bytes, uint32_t run) {
        std::memcpy(to, bytes, run);
        to += run;
    });
}

void Memory::fill(FarAddress a, uint8_t v, uint32_t count) {
    for_each_run(a, count, [&](uint8_t* bytes, uint32_t run) { std::memset(bytes, v, run); });
}

} // namespace platform::sim
