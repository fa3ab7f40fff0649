// The small text routines every program shares: CP866 upper-case folding, the byte inversion of
// stored text, trimming and padding with spaces, and the default extension of dictionary names.
#pragma once

#include "dictionary/format.h"

#include <stddef.h>
#include <stdint.h>

namespace dictionary {

// CP866 folding as dictionary order uses it. The ranges deliberately run one byte long: 0xB0
// folds to 0x90 and 0xF0 to 0xA0, so the mapping is not idempotent.
constexpr uint8_t fold_upper(uint8_t byte) {
    if (byte >= 0x61 && byte <= 0x7A) return uint8_t(byte - 0x20);
    if (byte >= 0xA0 && byte <= 0xB0) return uint8_t(byte - 0x20);
    if (byte >= 0xE0 && byte <= 0xF0) return uint8_t(byte - 0x50);
    return byte;
}

void fold_upper(uint8_t* bytes, size_t count);

template <size_t N> LengthString<N> fold_upper(const LengthString<N>& text) {
    LengthString<N> folded = text;
    fold_upper(folded.data(), folded.length());
    return folded;
}

void invert_bytes(uint8_t* bytes, uint16_t count);

// Removes trailing, then leading spaces (0x20 only) of a buffer with a separate length.
void trim_spaces(uint8_t* bytes, uint16_t& length);

template <size_t N> void trim_spaces(LengthString<N>& text) {
    uint16_t length = uint16_t(text.length());
    trim_spaces(text.data(), length);
    text.set_length(length);
}

// Appends spaces up to length n (as far as the capacity allows); a longer string stays as it is.
template <size_t N> void pad_spaces(LengthString<N>& text, size_t n) {
    while (text.length() < n && text.push_back(kSpace)) {}
}

// True when the name holds no "." anywhere, i.e. the default extension applies.
bool lacks_extension(const uint8_t* name, size_t length);

constexpr uint8_t kDefaultExtension[] = {'.', 'D', 'I', 'C'};

} // namespace dictionary
