// CP866 from the simulated PC shown as UTF-8 text: the screen with the glyphs of the PC font, the
// keys a program received, and what a program printed.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>

namespace script {

// Every byte as the PC font draws it (0 as a space), one character a byte.
std::string screen_glyphs(std::string_view cp866);

// Control bytes as ^ and a letter (^M for Enter), everything else as its character.
std::string typed_text(std::string_view cp866);

// Console output with its line ends as LF.
std::string console_text(std::string_view cp866);

// The bytes as two upper-case hexadecimal digits each, without separators.
std::string hex_bytes(const uint8_t* bytes, size_t count);

} // namespace script
