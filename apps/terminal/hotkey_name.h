// Keys named on zant's command line (--hotkey): "F12", "Ctrl-]", "Alt-Z", "Ctrl-F5", "Insert",
// in the names of apps/key_name_table.h.
#pragma once

#include "apps/terminal_key.h"

#include <optional>
#include <string_view>

namespace terminal {

// The key as the terminal reports it (Ctrl-] is the character 1Dh), or nothing when the name is
// not a key or names one that must keep its own meaning: a character or Space without Ctrl or Alt,
// Esc, Enter, Tab and Backspace.
std::optional<TerminalKey> parse_hotkey_name(std::string_view name);

} // namespace terminal
