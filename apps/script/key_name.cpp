#include "apps/script/script.h"

#include "apps/key_name_table.h"
#include "dictionary/cp866.h"
#include "platform/scan_codes.h"
#include "platform/sim/keyboard_layout.h"

#include <cctype>
#include <utility>

namespace script {

namespace scan = platform::scan;

namespace {

// The key held for a prefix's modifier.
uint8_t held_key(uint8_t modifier) {
    if (modifier == terminal::modifier::kCtrl) return scan::kCtrl;
    if (modifier == terminal::modifier::kAlt) return scan::kAlt;
    return scan::kLeftShift;
}

std::optional<uint8_t> single_character(std::string_view name) {
    auto bytes = reinterpret_cast<const uint8_t*>(name.data());
    size_t at = 0;
    uint32_t code_point = 0;
    uint8_t byte = 0;
    if (name.empty() || !dictionary::cp866::decode_utf8(bytes, name.size(), at, code_point) ||
        at != name.size() || !dictionary::cp866::from_unicode(code_point, byte) || byte < 0x20)
        return std::nullopt;
    return byte;
}

// A character key: its key on the US layout (a letter after Ctrl or Alt is the letter's key
// whatever its case), or the character itself when there is none.
std::optional<KeyPress> character_key(std::string_view name, KeyPress key) {
    std::optional<uint8_t> character = single_character(name);
    if (!character) return std::nullopt;
    uint8_t c = *character;
    bool modified = !key.held.empty();
    if (modified && std::isalpha(c)) c = uint8_t(std::tolower(c));
    std::optional<platform::sim::KeyStroke> stroke = platform::sim::stroke_for(c);
    if (!stroke) {
        if (modified) return std::nullopt;
        key.character = c;
        return key;
    }
    if (stroke->shift) key.held.push_back(scan::kLeftShift);
    key.scan = stroke->scan;
    return key;
}

} // namespace

std::optional<KeyPress> parse_key_name(std::string_view name) {
    KeyPress key;
    while (std::optional<uint8_t> modifier = key_name_table::take_prefix(name))
        key.held.push_back(held_key(*modifier));
    if (const key_name_table::KeyName* named = key_name_table::find(name)) {
        if (named->scan == 0) return std::nullopt; // the PC's keyboard has no such key
        key.scan = named->scan;
        return key;
    }
    return character_key(name, std::move(key));
}

} // namespace script
