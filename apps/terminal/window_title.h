// The window title that the program sets (OSC 0 and 2), for the user's terminal: only printable
// characters pass, at most kTitleCharacters of them, so that a title cannot carry a control
// sequence of its own or flood the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace terminal {

constexpr size_t kTitleCharacters = 256;

// OSC 2 with the title's printable characters (UTF-8), ended by ST.
std::string title_sequence(std::string_view utf8);

} // namespace terminal
