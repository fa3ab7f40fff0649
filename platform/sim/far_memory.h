// The PC's first megabyte as one byte array, reached by far address (segment:offset) or by linear
// address; little-endian words and far addresses. Linear addresses wrap at 1 MiB.
#pragma once

#include "platform/pc.h"

#include <cstddef>
#include <memory>

namespace platform::sim {

class Memory {
  public:
    static constexpr uint32_t kSize = 1u << 20;
    static constexpr uint32_t kMask = kSize - 1;

    Memory();

    uint8_t* at(uint32_t linear) { return bytes_.get() + (linear & kMask); }
    const uint8_t* base() const { return bytes_.get(); }
    bool contains(const void* p) const {
        auto* b = static_cast<const uint8_t*>(p);
        return b >= bytes_.get() && b < bytes_.get() + kSize;
    }
    uint32_t linear_of(const void* p) const {
        return uint32_t(static_cast<const uint8_t*>(p) - bytes_.get());
    }

    uint8_t byte(FarAddress a) { return *at(a.linear()); }
    void set_byte(FarAddress a, uint8_t v) { *at(a.linear()) = v; }
    uint16_t word(FarAddress a) { return uint16_t(byte(a) | (byte(a.plus(1)) << 8)); }
    void set_word(FarAddress a, uint16_t v) {
        set_byte(a, uint8_t(v));
        set_byte(a.plus(1), uint8_t(v >> 8));
    }
    FarAddress far(FarAddress a) { return {word(a), word(a.plus(2))}; }
    void set_far(FarAddress a, FarAddress v) {
        set_word(a, v.offset);
        set_word(a.plus(2), v.segment);
    }
    // Fills and copies between the memory from `at` on and host bytes as byte after byte through
    // far addresses would go: the offset wraps within its segment, the linear address at 1 MiB.
    void fill(FarAddress a, uint8_t v, uint32_t count);
    void copy_in(FarAddress to, const uint8_t* from, uint32_t count);
    void copy_out(FarAddress from, uint8_t* to, uint32_t count);

  private:
    // Calls visit(bytes, n) for each run of the `count` bytes from `at` that lies whole in the
    // array, in order.
    template <class Visit> void for_each_run(FarAddress at, uint32_t count, Visit visit);

    struct Free {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t[], Free> bytes_;
};

// The interrupt vector table at 0000:0000, reached only through these two.
inline FarAddress get_vector(Memory& m, uint8_t number) {
    return m.far({uint16_t(number * 4), 0});
}
inline void set_vector(Memory& m, uint8_t number, FarAddress handler) {
    m.set_far({uint16_t(number * 4), 0}, handler);
}

} // namespace platform::sim
