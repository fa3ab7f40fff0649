/*
 * Turns a key's name into the key a terminal would report, in two stages. parse_hotkey_name strips
 * the modifier prefixes into a bit set, then base_key reads the rest as a function key, a table
 * name, Space or a single character. Named keys carry their modifiers as flags, while for a
 * character Shift and Ctrl are folded into its code and Alt alone stays a flag.
 */
#include "apps/terminal/key_names.h"

#include "dictionary/cp866.h"

#include <cctype>
#include <string>

namespace terminal {

namespace {

// The casts to uint8_t matter: std::tolower is undefined for the negative values that UTF-8 bytes
// have in a signed char.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
    return true;
}

struct Name {
    const char* name;
    NamedKey key;
};

constexpr Name kNames[] = {
    {"Insert", NamedKey::insert},  {"Ins", NamedKey::insert},
    {"Delete", NamedKey::del},     {"Del", NamedKey::del},
    {"Home", NamedKey::home},      {"End", NamedKey::end},
    {"PgUp", NamedKey::page_up},   {"PageUp", NamedKey::page_up},
    {"PgDn", NamedKey::page_down}, {"PageDown", NamedKey::page_down},
    {"Up", NamedKey::up},          {"Down", NamedKey::down},
    {"Left", NamedKey::left},      {"Right", NamedKey::right},
};

std::optional<TerminalKey> base_key(std::string_view s) {
    if (s.size() >= 2 && (s[0] == 'F' || s[0] == 'f')) {
        int n = 0;
        for (char c : s.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        // F12 gives n = 12 and so f1 + 11, which relies on NamedKey holding f1 to f12 in a row;
        // the test of s[1] refuses leading zeros, as in F05.
        if (n >= 1 && n <= 12 && s[1] != '0')
            return TerminalKey::of(NamedKey(int(NamedKey::f1) + n - 1));
        return std::nullopt;
    }
    for (const Name& n : kNames)
        if (same_name(s, n.name)) return TerminalKey::of(n.key);
    if (same_name(s, "Space")) return TerminalKey::of(control::kSpace);
    size_t at = 0;
    uint32_t c = 0;
    // The name must be one whole character: decoding has to end at s.size(), so "ab" is refused.
    if (!s.empty() &&
        dictionary::cp866::decode_utf8(reinterpret_cast<const uint8_t*>(s.data()), s.size(), at,
                                       c) &&
        at == s.size() && c > control::kSpace && c != control::kBackspace)
        return TerminalKey::of(c);
    return std::nullopt;
}

} // namespace

std::optional<TerminalKey> parse_hotkey_name(std::string_view name) {
    uint8_t mods = 0;
    for (;;) {
        size_t dash = name.find('-');
        // A dash at either end is no separator: "Ctrl--" loses its prefix, and the "-" left over
        // goes to base_key as the key.
        if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) break;
        std::string_view prefix = name.substr(0, dash);
        if (same_name(prefix, "Ctrl"))
            mods |= modifier::kCtrl;
        else if (same_name(prefix, "Alt"))
            mods |= modifier::kAlt;
        else if (same_name(prefix, "Shift"))
            mods |= modifier::kShift;
        else
            break;
        name.remove_prefix(dash + 1);
    }
    std::optional<TerminalKey> k = base_key(name);
    if (!k) return std::nullopt;
    if (k->named != NamedKey::none) {
        k->modifiers = mods;
        return k;
    }
    uint32_t c = k->character;
    if (mods & modifier::kShift) {
        if (c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        else if (c != control::kSpace)
            return std::nullopt; // a shifted punctuation key is a character of its own
    }
    if (mods & modifier::kCtrl) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // The mask gives the control code: ']' is 5Dh and becomes 1Dh, while 'a' and 'A' both
        // become 01h.
        if (letter || c == '@' || (c >= '[' && c <= '_'))
            c &= 0x1F;
        else if (c == control::kSpace)
            c = control::kCtrlAt;
        else
            return std::nullopt; // terminals send no code of their own for it
        // Ctrl-I, Ctrl-M, Ctrl-[ and Ctrl-H are Tab, Enter, Esc and Backspace to the terminal, and
        // Ctrl-J is how the user types Ctrl-Enter.
        if (c == control::kTab || c == control::kEnter || c == control::kEscape ||
            c == control::kLineFeed || c == control::kBackspaceCtrlH)
            return std::nullopt;
    }
    bool alt = (mods & modifier::kAlt) != 0;
    if (!alt && !(mods & modifier::kCtrl))
        return std::nullopt; // a plain character or Space stays what it is
    // Ctrl is already in the code here: Ctrl-Alt-a is 01h with kAlt.
    return TerminalKey::of(c, alt ? modifier::kAlt : 0);
}

} // namespace terminal
