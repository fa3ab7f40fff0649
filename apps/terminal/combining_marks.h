// The characters that the terminal emulator puts on the character before them instead of a
// column of their own (its width-0 characters).
#pragma once

#include <cstdint>

namespace terminal {

bool is_combining_mark(uint32_t code_point);

} // namespace terminal
