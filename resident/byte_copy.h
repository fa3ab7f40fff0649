// Copying and filling runs of bytes in one go: the compiler's memcpy and memset (the DOS build
// brings its own), far cheaper on the host than a loop of single bytes.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace resident {

inline void copy_bytes(uint8_t* to, const uint8_t* from, size_t count) {
    __builtin_memcpy(to, from, count);
}

inline void fill_bytes(uint8_t* to, uint8_t value, size_t count) {
    __builtin_memset(to, value, count);
}

} // namespace resident
