// The BIOS data area at segment 0040h: the offsets that the BIOS, ZANT and its framework share.
#pragma once

#include <stdint.h>

namespace platform::bda {

constexpr uint16_t kSegment = 0x0040;

constexpr uint16_t kShiftState = 0x17;        // byte, bits in `shift` below
constexpr uint16_t kShiftState2 = 0x18;       // byte: keys held (left Ctrl/Alt, lock keys)
constexpr uint16_t kKeyboardHead = 0x1A;      // word: offset of the next key word to read
constexpr uint16_t kKeyboardTail = 0x1C;      // word: offset where the next key word goes
constexpr uint16_t kKeyboardBuffer = 0x1E;    // 16 key words used as a ring ...
constexpr uint16_t kKeyboardBufferEnd = 0x3E; // ... up to here (exclusive)
constexpr uint16_t kVideoMode = 0x49;         // byte
constexpr uint16_t kColumns = 0x4A;           // word
constexpr uint16_t kPageSize = 0x4C;          // word: bytes per display page
constexpr uint16_t kPageStart = 0x4E;         // word: offset of the active page in video memory
constexpr uint16_t kCursorPositions = 0x50;   // 8 words, one a page: column low, row high
constexpr uint16_t kCursorShape = 0x60;       // word: end line low (0060h), start line high (0061h)
constexpr uint16_t kCursorEndLine = 0x60;     // byte
constexpr uint16_t kCursorStartLine = 0x61;   // byte
constexpr uint16_t kActivePage = 0x62;        // byte
constexpr uint16_t kCrtcPort = 0x63;          // word: 03D4h colour, 03B4h monochrome
constexpr uint16_t kTimerTicks = 0x6C;        // double word, advanced by the timer interrupt
constexpr uint16_t kTimerRollover = 0x70;     // byte: set when the tick count passed midnight
constexpr uint16_t kBreakFlag = 0x71;         // byte: bit 7 set by Ctrl-Break
constexpr uint16_t kRowsMinusOne = 0x84;      // byte, EGA and VGA only: last row number
constexpr uint16_t kCharacterHeight = 0x85;   // word, EGA and VGA only
constexpr uint16_t kEgaMisc = 0x87;           // byte, EGA and VGA only

constexpr uint16_t kKeyboardBufferWords = (kKeyboardBufferEnd - kKeyboardBuffer) / 2;

// Ticks from midnight to midnight (the count at which the BIOS rolls 0040:006Ch over).
constexpr uint32_t kTicksPerDay = 0x1800B0;

namespace shift {
constexpr uint8_t kRightShift = 0x01;
constexpr uint8_t kLeftShift = 0x02;
constexpr uint8_t kCtrl = 0x04;
constexpr uint8_t kAlt = 0x08;
constexpr uint8_t kScrollLock = 0x10;
constexpr uint8_t kNumLock = 0x20;
constexpr uint8_t kCapsLock = 0x40;
constexpr uint8_t kInsert = 0x80;
// The four keys held down, as hotkeys compare them.
constexpr uint8_t kHeldKeys = 0x0F;
} // namespace shift

} // namespace platform::bda
