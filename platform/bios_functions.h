// Function numbers (AH) of the BIOS services that the system calls.
#pragma once

#include <stdint.h>

// INT 10h
namespace platform::video_fn {
constexpr uint8_t kSetMode = 0x00;           // AL = mode
constexpr uint8_t kSetCursorShape = 0x01;    // CH = start line, CL = end line
constexpr uint8_t kSetCursorPosition = 0x02; // BH = page, DH = row, DL = column
constexpr uint8_t kReadCursor = 0x03;        // BH = page -> DH, DL position; CH, CL shape
constexpr uint8_t kSelectPage = 0x05;        // AL = page
constexpr uint8_t kScrollUp = 0x06;   // AL = lines (0: blank), BH = fill attribute, CX..DX corners
constexpr uint8_t kScrollDown = 0x07; // as kScrollUp
constexpr uint8_t kReadCell = 0x08;   // BH = page -> AL character, AH attribute
constexpr uint8_t kWriteCell = 0x09;  // AL character, BL attribute, CX count, at the cursor
constexpr uint8_t kWriteCharacter = 0x0A;  // as kWriteCell, keeping the attributes
constexpr uint8_t kTeletype = 0x0E;        // AL character
constexpr uint8_t kGetMode = 0x0F;         // -> AL mode, AH columns, BH page
constexpr uint8_t kAlternateSelect = 0x12; // with BL = kEgaInformation
constexpr uint8_t kEgaInformation = 0x10;  // BL value: CX stays as preset unless an EGA answers
// The functions of the VGA's BIOS are 00h to 1Ch; a BIOS returns any other number unchanged.
constexpr uint8_t kCount = 0x1D;
} // namespace platform::video_fn

// INT 13h
namespace platform::disk_fn {
constexpr uint8_t kReset = 0x00;
constexpr uint8_t kReadSectors = 0x02;
constexpr uint8_t kWriteSectors = 0x03;
} // namespace platform::disk_fn

// INT 16h
namespace platform::keyboard_fn {
constexpr uint8_t kRead = 0x00;       // wait for a key -> AX key word
constexpr uint8_t kPeek = 0x01;       // zero flag set: no key; else AX = the next key word
constexpr uint8_t kShiftState = 0x02; // -> AL = 0040:0017h
constexpr uint8_t kReadExtended = 0x10;
constexpr uint8_t kPeekExtended = 0x11;
constexpr uint8_t kShiftStateExtended = 0x12; // -> AL = 0040:0017h, AH = held keys

// The functions of the AT's and the enhanced keyboard's BIOS are 00h to 12h; a BIOS returns any
// other number unchanged, which the framework's registry query relies on.
constexpr uint8_t kCount = kShiftStateExtended + 1;

// What each service is, said once for the simulated BIOS and the framework's guard: a read waits
// for a key and takes it from the BIOS buffer; a peek shows the next key without taking it (zero
// flag set: none); the enhanced keyboard's services (10h to 12h) are those of the 101-key
// keyboard. A read's peek is the one that tells whether it would return at once.
enum class Kind : uint8_t { none, read, peek, shift_state };
struct Traits {
    Kind kind;
    bool enhanced;
    uint8_t peek; // of a read
};
constexpr Traits traits(uint8_t function) {
    switch (function) {
    case kRead:
        return {Kind::read, false, kPeek};
    case kPeek:
        return {Kind::peek, false, 0};
    case kShiftState:
        return {Kind::shift_state, false, 0};
    case kReadExtended:
        return {Kind::read, true, kPeekExtended};
    case kPeekExtended:
        return {Kind::peek, true, 0};
    case kShiftStateExtended:
        return {Kind::shift_state, true, 0};
    default:
        return {Kind::none, false, 0};
    }
}
static_assert(traits(kRead).peek == kPeek && traits(kReadExtended).peek == kPeekExtended);
} // namespace platform::keyboard_fn

// INT 17h
namespace platform::printer_fn {
constexpr uint8_t kPrint = 0x00; // AL character, DX printer
constexpr uint8_t kStatus = 0x02;
} // namespace platform::printer_fn
