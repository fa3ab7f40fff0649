/*
 * Converts argument text to CP866 bytes, cut to a capacity, and completes file names that lack an
 * extension. An argument is decoded as UTF-8 only when all of it decodes; otherwise its bytes are
 * copied unchanged.
 */
#include "dictionary/argument_text.h"

#include "dictionary/cp866.h"
#include "dictionary/text.h"

namespace dictionary {

namespace {

bool is_utf8(const uint8_t* bytes, size_t length) {
    size_t at = 0;
    uint32_t code_point = 0;
    while (at < length)
        if (!cp866::decode_utf8(bytes, length, at, code_point)) return false;
    return true;
}

} // namespace

void argument_to_cp866(std::string_view argument, uint8_t* out, size_t capacity, size_t& length) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(argument.data());
    length = 0;
    if (!is_utf8(bytes, argument.size())) {
        while (length < capacity && length < argument.size()) {
            out[length] = bytes[length];
            ++length;
        }
        return;
    }
    size_t at = 0;
    while (length < capacity && at < argument.size()) {
        uint32_t code_point = 0;
        // The result needs no check, since is_utf8 has already decoded the whole argument; the
        // call also moves `at` past the character.
        cp866::decode_utf8(bytes, argument.size(), at, code_point);
        // Stands for the character unless from_unicode replaces it, so each code point yields
        // exactly one byte.
        uint8_t byte = kUnmappedCharacter;
        cp866::from_unicode(code_point, byte);
        out[length++] = byte;
    }
}

std::string with_default_extension(std::string_view name) {
    std::string result(name);
    if (lacks_extension(reinterpret_cast<const uint8_t*>(name.data()), name.size()))
        result.append(reinterpret_cast<const char*>(kDefaultExtension), sizeof kDefaultExtension);
    return result;
}

} // namespace dictionary
