/*
 * Edits text in place without allocating; trim_spaces also shortens the caller's length and leaves
 * the bytes behind the new end as they were.
 */
#include "dictionary/text.h"

namespace dictionary {

// Must run just once over a text: 0xF0 becomes 0xA0, which a second pass would turn into 0x80.
void fold_upper(uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i)
        bytes[i] = fold_upper(bytes[i]);
}

// Its own inverse, so the same call both encodes and decodes.
void invert_bytes(uint8_t* bytes, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(~bytes[i]);
}

namespace {

constexpr uint16_t kSpaceRun = 8;
constexpr uint64_t kEightSpaces = 0x2020202020202020;

// Needs end >= 8. The copy allows any alignment, and eight equal bytes compare alike in either
// byte order.
bool spaces_before(const uint8_t* bytes, uint16_t end) {
    uint64_t run = 0;
    __builtin_memcpy(&run, bytes + end - kSpaceRun, kSpaceRun);
    return run == kEightSpaces;
}

} // namespace

void trim_spaces(uint8_t* bytes, uint16_t& length) {
    // Padding can be long: take it eight bytes at a time first.
    while (length >= kSpaceRun && spaces_before(bytes, length))
        length = uint16_t(length - kSpaceRun);
    while (length > 0 && bytes[length - 1] == kSpace)
        --length;
    // A string of spaces only has length 0 by now, so lead stays 0.
    uint16_t lead = 0;
    while (lead < length && bytes[lead] == kSpace)
        ++lead;
    if (lead == 0) return;
    // Ascending order matters: the target lies below the source, so each byte is read before it is
    // overwritten.
    for (uint16_t i = lead; i < length; ++i)
        bytes[i - lead] = bytes[i];
    length = uint16_t(length - lead);
}

bool lacks_extension(const uint8_t* name, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (name[i] == '.') return false;
    return true;
}

} // namespace dictionary
