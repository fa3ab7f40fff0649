// A key as the user's terminal reports it: a character (control characters included: Enter is
// 0x0D, Tab 0x09, Esc 0x1B, Backspace 0x7F, Ctrl-A 0x01) or a named key, with the modifiers that
// the terminal's sequence told. Ctrl with a letter arrives as its control character, not as a
// modifier.
#pragma once

#include <cstdint>

namespace terminal {

enum class NamedKey : uint8_t {
    none,
    up,
    down,
    left,
    right,
    home,
    end,
    page_up,
    page_down,
    insert,
    del,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
};

namespace modifier {
constexpr uint8_t kShift = 0x01;
constexpr uint8_t kAlt = 0x02;
constexpr uint8_t kCtrl = 0x04;
} // namespace modifier

namespace control {
constexpr uint32_t kCtrlAt = 0x00;
constexpr uint32_t kBackspaceCtrlH = 0x08;
constexpr uint32_t kTab = 0x09;
constexpr uint32_t kLineFeed = 0x0A; // Ctrl-J
constexpr uint32_t kEnter = 0x0D;
constexpr uint32_t kEscape = 0x1B;
constexpr uint32_t kCtrlBackslash = 0x1C;
constexpr uint32_t kCtrlRightBracket = 0x1D;
constexpr uint32_t kCtrlCaret = 0x1E;
constexpr uint32_t kCtrlUnderscore = 0x1F;
constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kBackspace = 0x7F;
} // namespace control

struct TerminalKey {
    NamedKey named = NamedKey::none;
    uint32_t character = 0; // when `named` is none
    uint8_t modifiers = 0;

    static constexpr TerminalKey of(uint32_t c, uint8_t mods = 0) {
        return {NamedKey::none, c, mods};
    }
    static constexpr TerminalKey of(NamedKey k, uint8_t mods = 0) { return {k, 0, mods}; }
    friend bool operator==(const TerminalKey&, const TerminalKey&) = default;
};

} // namespace terminal
