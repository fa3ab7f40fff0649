// Far memory on the real-mode PC, through FS: the compiler's 16-bit mode cannot address another
// segment by itself, and it assumes that DS, ES and SS all hold the program's own segment, so
// FS is the one segment register these accessors may load freely.
#pragma once

#include "platform/pc.h"

#include <stdint.h>

namespace platform::real_dos {

inline uint8_t far_read_byte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(uint32_t(offset))
                 : "memory");
    return value;
}

inline void far_write_byte(uint16_t segment, uint16_t offset, uint8_t value) {
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%k1)"
                 :
                 : "r"(segment), "r"(uint32_t(offset)), "q"(value)
                 : "memory");
}

inline uint16_t far_read_word(uint16_t segment, uint16_t offset) {
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%k2), %0"
                 : "=r"(value)
                 : "r"(segment), "r"(uint32_t(offset))
                 : "memory");
    return value;
}

// An entry of the interrupt vector table at 0000:0000.
inline FarAddress vector_of(uint8_t number) {
    return {far_read_word(0, uint16_t(number * 4)), far_read_word(0, uint16_t(number * 4 + 2))};
}

// The segment that holds the program: code, data and stack share it (tiny model).
inline uint16_t own_segment() {
    uint16_t segment;
    asm volatile("movw %%ds, %0" : "=r"(segment));
    return segment;
}

} // namespace platform::real_dos
