/*
 * Translates keys into what the terminal emulator takes: a named key or a character, with
 * modifiers. There are two ways in: a key from the user's terminal carries the modifiers reported
 * with it, while a bare key word has only its character and scan code to go by and yields no
 * modifiers. A character can also be turned straight into bytes, past the emulator.
 */
#include "apps/terminal/program_keys.h"

#include "apps/terminal/screen_charset.h"
#include "platform/scan_codes.h"

namespace terminal {

namespace scan = platform::scan;

namespace {

EmulatorKey named(VTermKey k, VTermModifier mods = VTERM_MOD_NONE) {
    return {true, k, 0, mods};
}
EmulatorKey character(uint32_t c, VTermModifier mods = VTERM_MOD_NONE) {
    return {false, VTERM_KEY_NONE, c, mods};
}

VTermModifier vterm_modifiers(uint8_t mods) {
    int m = VTERM_MOD_NONE;
    if (mods & modifier::kShift) m |= VTERM_MOD_SHIFT;
    if (mods & modifier::kAlt) m |= VTERM_MOD_ALT;
    if (mods & modifier::kCtrl) m |= VTERM_MOD_CTRL;
    return VTermModifier(m);
}

VTermKey vterm_key_of(NamedKey k) {
    switch (k) {
    case NamedKey::up:
        return VTERM_KEY_UP;
    case NamedKey::down:
        return VTERM_KEY_DOWN;
    case NamedKey::left:
        return VTERM_KEY_LEFT;
    case NamedKey::right:
        return VTERM_KEY_RIGHT;
    case NamedKey::home:
        return VTERM_KEY_HOME;
    case NamedKey::end:
        return VTERM_KEY_END;
    case NamedKey::page_up:
        return VTERM_KEY_PAGEUP;
    case NamedKey::page_down:
        return VTERM_KEY_PAGEDOWN;
    case NamedKey::insert:
        return VTERM_KEY_INS;
    case NamedKey::del:
        return VTERM_KEY_DEL;
    default:
        // What is left is taken as a function key, counted from f1 as 1, so f5 gives 5;
        // NamedKey::none must not come here, and emulator_key_of tests for it first.
        return VTermKey(VTERM_KEY_FUNCTION(int(k) - int(NamedKey::f1) + 1));
    }
}

// The cursor and function keys by their scan code, as the BIOS gives them with character 0.
std::optional<VTermKey> vterm_key_of_scan(uint8_t s) {
    switch (s) {
    case scan::kUp:
        return VTERM_KEY_UP;
    case scan::kDown:
        return VTERM_KEY_DOWN;
    case scan::kLeft:
        return VTERM_KEY_LEFT;
    case scan::kRight:
        return VTERM_KEY_RIGHT;
    case scan::kHome:
        return VTERM_KEY_HOME;
    case scan::kEnd:
        return VTERM_KEY_END;
    case scan::kPageUp:
        return VTERM_KEY_PAGEUP;
    case scan::kPageDown:
        return VTERM_KEY_PAGEDOWN;
    case scan::kInsert:
        return VTERM_KEY_INS;
    case scan::kDelete:
        return VTERM_KEY_DEL;
    default:
        break;
    }
    // The scan codes of F1 to F10 follow one another, so F3, two above F1, gives function 3.
    if (s >= scan::kF1 && s <= scan::kF10) return VTermKey(VTERM_KEY_FUNCTION(s - scan::kF1 + 1));
    return std::nullopt;
}

} // namespace

EmulatorKey emulator_key_of(const TerminalKey& key) {
    VTermModifier mods = vterm_modifiers(key.modifiers);
    if (key.named != NamedKey::none) return named(vterm_key_of(key.named), mods);
    switch (key.character) {
    case control::kEnter:
        return named(VTERM_KEY_ENTER, mods);
    case control::kTab:
        return named(VTERM_KEY_TAB, mods);
    case control::kEscape:
        return named(VTERM_KEY_ESCAPE, mods);
    case control::kBackspace:
        return named(VTERM_KEY_BACKSPACE, mods);
    default:
        break;
    }
    // Ctrl is taken off once it is in the character, so it is not applied twice: 'c' (63h) with
    // Ctrl becomes 03h, with Shift and Alt left as they were.
    uint32_t c = key.character;
    // Ctrl with a letter is its control character, as a terminal sends it (the emulator would
    // make a CSI u report of it).
    if ((key.modifiers & modifier::kCtrl) && c >= 'a' && c <= 'z')
        return character(c & 0x1F, vterm_modifiers(key.modifiers & uint8_t(~modifier::kCtrl)));
    return character(c, mods);
}

std::string character_bytes(const TerminalKey& key) {
    // Only Alt leaves a trace in the bytes; Shift and Ctrl are not written.
    std::string out = (key.modifiers & modifier::kAlt) ? "\x1b" : "";
    append_utf8(out, key.character);
    return out;
}

std::optional<EmulatorKey> emulator_key_of_word(uint16_t key_word) {
    uint8_t c = uint8_t(key_word);
    uint8_t s = uint8_t(key_word >> 8);
    // A zero character leaves only the scan code to tell the key; 0000h, with neither, gives
    // nothing.
    if (c == 0) {
        if (auto k = vterm_key_of_scan(s)) return named(*k);
        return std::nullopt;
    }
    if (s != 0) {
        // The scan code tells Enter from Ctrl-M, since both give 0Dh: with the scan code of M, or
        // with none, it goes on as a plain character.
        if (c == '\r' && s == scan::kEnter) return named(VTERM_KEY_ENTER);
        if (c == '\b' && s == scan::kBackspace) return named(VTERM_KEY_BACKSPACE);
        if (c == '\t' && s == scan::kTab) return named(VTERM_KEY_TAB);
        if (c == 0x1B && s == scan::kEsc) return named(VTERM_KEY_ESCAPE);
    }
    if (c < 0x20)
        return character(c); // a control character is its own byte, not the screen's glyph
    return character(screen_char_of(c));
}

} // namespace terminal
