// The US keyboard layout of the BIOS: the key word (character code low, scan code high) that each
// key gives alone, with Shift, with Ctrl and with Alt; and the reverse, the key for a character.
#pragma once

#include <stdint.h>

#include <optional>

namespace platform::sim {

struct KeyWords {
    uint16_t normal, shift, ctrl, alt; // 0: the combination gives no key word
};

// For scan codes 01h to 58h; all zero for shift and lock keys and for codes without a key.
KeyWords key_words(uint8_t scan);

// The digit of a keypad key (7 8 9 / 4 5 6 / 1 2 3 / 0), as Alt and the keypad type a code.
std::optional<uint8_t> keypad_digit(uint8_t scan);

// The scan code of the digit key `digit` of the keypad.
uint8_t keypad_scan(uint8_t digit);

struct KeyStroke {
    uint8_t scan;
    bool shift;
};
// The key (and whether Shift is needed) that types `character` on the US layout.
std::optional<KeyStroke> stroke_for(uint8_t character);

} // namespace platform::sim
