#include "platform/sim/far_memory.h"

#include <cstring>
#include <new>

namespace platform::sim {

namespace {
// Program objects are placed in this memory, so it is aligned as the host's heap would be.
constexpr std::align_val_t kAlignment{64};
} // namespace

void Memory::Free::operator()(uint8_t* p) const {
    ::operator delete[](p, kAlignment);
}

Memory::Memory() : bytes_(static_cast<uint8_t*>(::operator new[](kSize, kAlignment))) {
    std::memset(bytes_.get(), 0, kSize);
}

void Memory::fill(FarAddress a, uint8_t v, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        *at(a.linear() + i) = v;
}

} // namespace platform::sim
