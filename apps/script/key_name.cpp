#include "apps/script/script.h"

#include "dictionary/cp866.h"
#include "platform/scan_codes.h"
#include "platform/sim/keyboard_layout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace script {

namespace scan = platform::scan;

namespace {

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
           });
}

constexpr std::array<std::pair<std::string_view, uint8_t>, 25> kNamedKeys{{
    {"Esc", scan::kEsc},       {"Enter", scan::kEnter},
    {"Tab", scan::kTab},       {"Backspace", scan::kBackspace},
    {"Space", scan::kSpace},   {"Home", scan::kHome},
    {"End", scan::kEnd},       {"PgUp", scan::kPageUp},
    {"PgDn", scan::kPageDown}, {"Up", scan::kUp},
    {"Down", scan::kDown},     {"Left", scan::kLeft},
    {"Right", scan::kRight},   {"Del", scan::kDelete},
    {"F1", scan::kF1},         {"F2", scan::kF2},
    {"F3", scan::kF3},         {"F4", scan::kF4},
    {"F5", scan::kF5},         {"F6", scan::kF6},
    {"F7", scan::kF7},         {"F8", scan::kF8},
    {"F9", scan::kF9},         {"F10", scan::kF10},
    {"Ins", scan::kInsert},
}};

constexpr std::array<std::pair<std::string_view, uint8_t>, 3> kPrefixes{{
    {"Ctrl-", scan::kCtrl},
    {"Alt-", scan::kAlt},
    {"Shift-", scan::kLeftShift},
}};

// Takes one prefix off the front of `name` when something follows it.
std::optional<uint8_t> take_prefix(std::string_view& name) {
    for (const auto& [prefix, held] : kPrefixes) {
        if (name.size() > prefix.size() && same_name(name.substr(0, prefix.size()), prefix)) {
            name.remove_prefix(prefix.size());
            return held;
        }
    }
    return std::nullopt;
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
    while (std::optional<uint8_t> held = take_prefix(name))
        key.held.push_back(*held);
    for (const auto& [key_name, scan_code] : kNamedKeys) {
        if (same_name(name, key_name)) {
            key.scan = scan_code;
            return key;
        }
    }
    return character_key(name, std::move(key));
}

} // namespace script
