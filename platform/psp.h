// The program segment prefix (PSP) that DOS puts in front of every program: the offsets the system
// reads, and small readers for the command tail and the program's own path.
#pragma once

#include "platform/pc.h"

namespace platform::psp {

constexpr uint16_t kMemoryTop = 0x02;            // word: first segment after the program's block
constexpr uint16_t kTerminateAddress = 0x0A;     // far address: INT 22h at start
constexpr uint16_t kCtrlCAddress = 0x0E;         // far address: INT 23h at start
constexpr uint16_t kCriticalErrorAddress = 0x12; // far address: INT 24h at start
constexpr uint16_t kParent = 0x16;               // word: the parent's PSP segment
constexpr uint16_t kHandleTable = 0x18;          // 20 bytes: system file numbers, FFh = closed
constexpr uint16_t kEnvironment = 0x2C;          // word: segment of the environment block
constexpr uint16_t kHandleCount = 0x32;          // word: entries in the handle table
constexpr uint16_t kHandleTablePointer = 0x34;   // far address of the handle table
constexpr uint16_t kCommandTail = 0x80;          // length byte, the characters, then 0Dh
constexpr uint16_t kSize = 0x100;

constexpr uint16_t kHandles = 20;
constexpr uint8_t kClosedHandle = 0xFF;
constexpr uint8_t kCommandTailCapacity = 126;

// The command tail of the program whose PSP is at `psp`: copies at most `capacity` bytes (no
// terminator) and gives the tail's length.
inline uint8_t read_command_tail(Pc& pc, uint16_t psp, uint8_t* out, uint8_t capacity) {
    uint8_t length = pc.read_byte({kCommandTail, psp});
    if (length > kCommandTailCapacity) length = kCommandTailCapacity;
    for (uint8_t i = 0; i < length && i < capacity; ++i)
        out[i] = pc.read_byte({uint16_t(kCommandTail + 1 + i), psp});
    return length;
}

// The program's own path as DOS 3 and later pass it: after the environment's strings (ended by an
// empty string) comes a word count and the path. Copies at most `capacity` bytes (no terminator)
// and gives the number copied; 0 when there is no environment or no path (DOS 2).
inline uint8_t read_program_path(Pc& pc, uint16_t psp, uint8_t* out, uint8_t capacity) {
    uint16_t environment = pc.read_word({kEnvironment, psp});
    if (environment == 0) return 0;
    uint16_t at = 0;
    while (pc.read_byte({at, environment}) != 0) { // one string after another, each 0-ended
        while (pc.read_byte({at, environment}) != 0 && at < 0x7FFF)
            ++at;
        ++at;
    }
    ++at;                                               // the empty string that ends them
    if (pc.read_word({at, environment}) == 0) return 0; // no path follows
    at = uint16_t(at + 2);
    uint8_t n = 0;
    for (uint8_t c; n < capacity && (c = pc.read_byte({at, environment})) != 0; ++n, ++at)
        out[n] = c;
    return n;
}

} // namespace platform::psp
