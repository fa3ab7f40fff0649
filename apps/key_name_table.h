// The names of keys, one table for both front ends: the key steps of a key script and zant's
// --hotkey. A name is any number of the prefixes Ctrl-, Alt- and Shift- followed by a key's name
// or one character; names are matched in any case.
#pragma once

#include "apps/terminal_key.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace key_name_table {

struct KeyName {
    std::string_view name;
    // The key as the user's terminal reports it (Esc is the character 1Bh, Space 20h).
    terminal::TerminalKey key;
    // The key of the PC's keyboard; 0 where it has none (F11 and F12).
    uint8_t scan;
};

// The key called `name`, or nothing when no key has that name.
const KeyName* find(std::string_view name);

// Takes one prefix off the front of `name` when something follows it: its modifier
// (terminal::modifier::kCtrl, kAlt or kShift).
std::optional<uint8_t> take_prefix(std::string_view& name);

} // namespace key_name_table
