// Keys named on zant's command line (--hotkey): "F12", "Ctrl-]", "Alt-Z", "Ctrl-F5", "Insert".
// A name is any number of the prefixes Ctrl-, Alt- and Shift- (in any case) followed by F1 to F12,
// Insert, Delete, Home, End, PgUp, PgDn, Up, Down, Left, Right, Space, or one character.
#pragma once

#include "apps/terminal/terminal_key.h"

#include <optional>
#include <string_view>

namespace terminal {

// The key as the terminal reports it (Ctrl-] is the character 1Dh), or nothing when the name is
// not a key or names one that must keep its own meaning: a character or Space without Ctrl or Alt,
// Esc, Enter, Tab and Backspace.
std::optional<TerminalKey> parse_hotkey_name(std::string_view name);

} // namespace terminal
