// Keys for the program under zant: what the foreground program of the PC read through INT 16h,
// as a key of the terminal emulator, which encodes it for the modes the program has set.
#pragma once

#include "apps/terminal_key.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vterm.h>

namespace terminal {

struct EmulatorKey {
    bool named = false;
    VTermKey key = VTERM_KEY_NONE; // when named
    uint32_t character = 0;        // otherwise
    VTermModifier modifiers = VTERM_MOD_NONE;
    friend bool operator==(const EmulatorKey&, const EmulatorKey&) = default;
};

// The user's key, when the key word the program read is the one that key gave: every modifier
// the terminal reported is kept.
EmulatorKey emulator_key_of(const TerminalKey& key);

// A character the PC has no key for, as a terminal sends it: UTF-8, after an ESC for Alt (the
// emulator would send Alt with the character cut to a byte).
std::string character_bytes(const TerminalKey& key);

// A key word (character in the low byte, scan code in the high byte) on its own, as ZANT types a
// word (CP866 characters with scan code 0); nothing for a key word that has no meaning here.
std::optional<EmulatorKey> emulator_key_of_word(uint16_t key_word);

} // namespace terminal
