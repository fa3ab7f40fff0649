// Screen and message texts written in the source as UTF-8 and made CP866 length-prefixed strings
// of exactly their length while compiling, so that the program carries only the CP866 bytes.
#pragma once

#include "dictionary/cp866.h"
#include "dictionary/length_string.h"

#include <stddef.h>
#include <stdint.h>

namespace resident {

// A UTF-8 string literal as a template argument.
template <size_t N> struct Utf8Literal {
    uint8_t bytes[N];
    consteval Utf8Literal(const char8_t (&text)[N]) {
        for (size_t i = 0; i < N; ++i)
            bytes[i] = uint8_t(text[i]);
    }
};

namespace detail {

template <Utf8Literal Text> consteval size_t character_count() {
    size_t count = 0;
    uint32_t code_point = 0;
    for (size_t at = 0; at + 1 < sizeof Text.bytes; ++count)
        if (!dictionary::cp866::decode_utf8(Text.bytes, sizeof Text.bytes - 1, at, code_point))
            dictionary::cp866::character_outside_cp866();
    return count;
}

template <Utf8Literal Text> consteval auto make_cp866() {
    dictionary::LengthString<character_count<Text>()> result;
    uint32_t code_point = 0;
    uint8_t byte = 0;
    for (size_t at = 0; at + 1 < sizeof Text.bytes;) {
        dictionary::cp866::decode_utf8(Text.bytes, sizeof Text.bytes - 1, at, code_point);
        if (!dictionary::cp866::from_unicode(code_point, byte))
            dictionary::cp866::character_outside_cp866();
        result.push_back(byte);
    }
    return result;
}

} // namespace detail

// cp866<u8"Выход"> is the CP866 length-prefixed string of that text.
template <Utf8Literal Text> inline constexpr auto cp866 = detail::make_cp866<Text>();

} // namespace resident
