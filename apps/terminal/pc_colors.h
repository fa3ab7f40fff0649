// Colours between the program's terminal screen and the PC's attribute bytes. A PC attribute holds
// the foreground in bits 0-3 (bit 3 the bright half), the background in bits 4-6 and blinking in
// bit 7; a PC colour has blue in bit 0, green in bit 1 and red in bit 2, where ANSI's colour
// numbers have red in bit 0 and blue in bit 2.
#pragma once

#include <cstdint>

namespace terminal {

namespace pc_attr {
constexpr uint8_t kForegroundMask = 0x0F;
constexpr uint8_t kBright = 0x08;
constexpr uint8_t kBackgroundShift = 4;
constexpr uint8_t kBackgroundMask = 0x70;
constexpr uint8_t kBlink = 0x80;
// Light grey on black: what a PC screen shows in the terminal's default colours.
constexpr uint8_t kDefaultForeground = 0x07;
constexpr uint8_t kDefaultBackground = 0x00;
} // namespace pc_attr

// ANSI colour number 0-7 <-> PC colour number 0-7 (the same swap of bits 0 and 2 both ways).
constexpr uint8_t swap_colour_order(uint8_t colour) {
    return uint8_t((colour & 0x02) | ((colour & 0x01) << 2) | ((colour & 0x04) >> 2));
}

// The PC colour 0-15 nearest to an RGB colour, among the sixteen colours of a terminal.
uint8_t nearest_pc_colour(uint8_t red, uint8_t green, uint8_t blue);

// A PC attribute from a terminal cell's colours, each given as a PC colour 0-15 already, and its
// bold, blink and reverse marks. Bold brightens a dark foreground, as terminals show it; a bright
// background has no place in the attribute and shows dark.
uint8_t pc_attribute(uint8_t foreground, uint8_t background, bool bold, bool blink, bool reverse);

} // namespace terminal
