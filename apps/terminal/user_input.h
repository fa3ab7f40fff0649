// What the user's terminal sends: keys, and the reports it makes for modes zant has asked it for
// on the program's behalf (mouse, focus, bracketed paste).
#pragma once

#include "apps/terminal_key.h"

#include <string>

namespace terminal {

// A mouse report as xterm's SGR form gives it: `code` holds the button (0 left, 1 middle, 2 right,
// 3 none), Shift 4, Alt 8, Ctrl 16, motion 32, the wheel 64 (64 up, 65 down, 66 and 67 sideways)
// and the further buttons 128; columns and rows count from 1.
struct MouseReport {
    int code = 0;
    bool release = false;
    int column = 1;
    int row = 1;
    friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

namespace mouse_code {
constexpr int kButtons = 0x03;
constexpr int kNoButton = 0x03;
constexpr int kModifiers = 0x1C;
constexpr int kMotion = 0x20;
constexpr int kWheel = 0x40;
} // namespace mouse_code

struct UserInput {
    enum class Kind : uint8_t {
        key,
        mouse,
        focus_in,
        focus_out,
        paste_start,
        paste_text, // `text`: bytes of the paste as the terminal sent them
        paste_end,
    };
    Kind kind = Kind::key;
    TerminalKey key;
    MouseReport mouse;
    std::string text;

    static UserInput of(const TerminalKey& k) { return {Kind::key, k, {}, {}}; }
    static UserInput of(Kind kind) { return {kind, {}, {}, {}}; }
    friend bool operator==(const UserInput&, const UserInput&) = default;
};

} // namespace terminal
