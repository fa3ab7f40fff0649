// Numbers as they lie in dictionary files: little-endian and unaligned, whatever the host does.
#pragma once

#include <stdint.h>

namespace dictionary {

struct Le16 {
    uint8_t bytes[2];

    constexpr uint16_t get() const { return uint16_t(bytes[0] | (bytes[1] << 8)); }
    constexpr void set(uint16_t value) {
        bytes[0] = uint8_t(value);
        bytes[1] = uint8_t(value >> 8);
    }
};
static_assert(sizeof(Le16) == 2);

struct Le32 {
    uint8_t bytes[4];

    constexpr uint32_t get() const {
        return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
               (uint32_t(bytes[3]) << 24);
    }
    constexpr void set(uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[i] = uint8_t(value >> (8 * i));
    }
};
static_assert(sizeof(Le32) == 4);

} // namespace dictionary
