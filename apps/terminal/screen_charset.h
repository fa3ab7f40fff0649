// Characters between the program's Unicode screen and the PC's CP866 video memory.
#pragma once

#include <cstdint>
#include <string>

namespace terminal {

// The CP866 byte that shows `code_point` on the PC screen: the byte itself when CP866 holds the
// character (box drawing, arrows and the other screen glyphs included), else the nearest look-alike
// (heavy and rounded lines as thin ones, typographic dashes and quotes as ASCII), else '?'.
// Control characters and U+0000 become a space: a screen cell never holds a control code.
uint8_t screen_byte_of(uint32_t code_point);

// The Unicode character the PC screen shows for a CP866 byte (byte 0 shows as a space).
uint32_t screen_char_of(uint8_t byte);

// A CP866 text as UTF-8 for a terminal: characters by the screen font, control characters (line
// ends) as they are.
std::string utf8_of_cp866_text(const std::string& cp866);

// Appends `code_point` to `out` in UTF-8.
void append_utf8(std::string& out, uint32_t code_point);

} // namespace terminal
