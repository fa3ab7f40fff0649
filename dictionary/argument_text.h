// A command-line argument taken as CP866 text: converted from UTF-8 when it is valid UTF-8 (the
// Linux console's encoding), else taken byte for byte as CP866.
#pragma once

#include "dictionary/length_string.h"

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <string_view>

namespace dictionary {

// Characters that CP866 lacks become this.
constexpr uint8_t kUnmappedCharacter = '?';

// Fills `out` with at most `capacity` CP866 characters (at most 255) of the argument.
void argument_to_cp866(std::string_view argument, uint8_t* out, size_t capacity, size_t& length);

template <size_t N> LengthString<N> argument_to_cp866(std::string_view argument) {
    uint8_t bytes[N];
    size_t length = 0;
    argument_to_cp866(argument, bytes, N, length);
    LengthString<N> text;
    text.assign(bytes, length);
    return text;
}

// A host file name with ".DIC" appended when it holds no "." anywhere. Host names are kept whole:
// cutting one to a capacity could name, and replace, a different file.
std::string with_default_extension(std::string_view name);

} // namespace dictionary
