#include "apps/terminal/hotkey_name.h"

#include "apps/key_name_table.h"
#include "dictionary/cp866.h"

namespace terminal {

namespace {

// One character that is not Space, Backspace or a control character.
std::optional<TerminalKey> single_character(std::string_view s) {
    size_t at = 0;
    uint32_t c = 0;
    if (!s.empty() &&
        dictionary::cp866::decode_utf8(reinterpret_cast<const uint8_t*>(s.data()), s.size(), at,
                                       c) &&
        at == s.size() && c > control::kSpace && c != control::kBackspace)
        return TerminalKey::of(c);
    return std::nullopt;
}

std::optional<TerminalKey> base_key(std::string_view s) {
    const key_name_table::KeyName* named = key_name_table::find(s);
    if (!named) return single_character(s);
    // Esc, Enter, Tab and Backspace keep their own meaning.
    if (named->key.named == NamedKey::none && named->key.character != control::kSpace)
        return std::nullopt;
    return named->key;
}

} // namespace

std::optional<TerminalKey> parse_hotkey_name(std::string_view name) {
    uint8_t mods = 0;
    while (std::optional<uint8_t> modifier = key_name_table::take_prefix(name))
        mods |= *modifier;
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
    return TerminalKey::of(c, alt ? modifier::kAlt : 0);
}

} // namespace terminal
