// A key as the BIOS keyboard service gives it, and the character codes the window acts on.
#pragma once

#include <stdint.h>

namespace resident {

struct Key {
    uint8_t character; // 0 for an extended key
    uint8_t scan;

    constexpr bool extended() const { return character == 0; }
    constexpr bool is_extended(uint8_t scan_code) const {
        return character == 0 && scan == scan_code;
    }
};

// The BIOS's scan codes for Ctrl with the grey keys, which differ from the keys' own.
namespace ctrl_scan {
constexpr uint8_t kLeft = 0x73;
constexpr uint8_t kRight = 0x74;
constexpr uint8_t kEnd = 0x75;
constexpr uint8_t kHome = 0x77;
} // namespace ctrl_scan

namespace character {
constexpr uint8_t kCtrlD = 0x04;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kCtrlEnter = 0x0A; // also Ctrl-J
constexpr uint8_t kCtrlL = 0x0C;
constexpr uint8_t kEnter = 0x0D;
constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kSpace = 0x20;
constexpr uint8_t kFirstPrintable = 0x21; // the file-name prompt takes 21h to 7Eh
constexpr uint8_t kLastPrintable = 0x7E;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kTextEnd = 0x1A; // the end mark an editor may leave in a text file
} // namespace character

} // namespace resident
