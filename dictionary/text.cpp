#include "dictionary/text.h"

namespace dictionary {

void fold_upper(uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i)
        bytes[i] = fold_upper(bytes[i]);
}

void invert_bytes(uint8_t* bytes, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(~bytes[i]);
}

void trim_spaces(uint8_t* bytes, uint16_t& length) {
    while (length > 0 && bytes[length - 1] == kSpace)
        --length;
    uint16_t lead = 0;
    while (lead < length && bytes[lead] == kSpace)
        ++lead;
    if (lead == 0) return;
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
