// The shape of a UTF-8 character's bytes, as both the program's output and the user's keys are
// read: how long a character is from its lead byte, and which second bytes are well formed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace terminal {

// The length of the UTF-8 character that `lead` begins, 0 when it begins none.
constexpr size_t utf8_length(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether `next` may follow `lead` as the second byte (no overlong form, no surrogate, nothing
// beyond U+10FFFF).
constexpr bool valid_second(uint8_t lead, uint8_t next) {
    if ((next & 0xC0) != 0x80) return false;
    if (lead == 0xE0) return next >= 0xA0;
    if (lead == 0xED) return next <= 0x9F;
    if (lead == 0xF0) return next >= 0x90;
    if (lead == 0xF4) return next <= 0x8F;
    return true;
}

} // namespace terminal
