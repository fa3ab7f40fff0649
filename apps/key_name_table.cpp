/*
 * Turns the written name of a key into its terminal key and PC scan code, and peels modifier
 * prefixes off such a name. The two lookups work in sequence: take_prefix removes one prefix per
 * call until it gives nothing, and find then looks up what is left. find knows no prefixes, so
 * "Ctrl-F1" passed whole gives nullptr. Both search constant tables and keep no state between
 * calls.
 */
#include "apps/key_name_table.h"

#include "platform/scan_codes.h"

#include <algorithm>
#include <cctype>

namespace key_name_table {

namespace {

namespace scan = platform::scan;
using terminal::NamedKey;
using terminal::TerminalKey;
namespace control = terminal::control;
namespace modifier = terminal::modifier;

bool same_name(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal takes its length from `a` alone and would
    // read past the end of a shorter `b`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, which a signed char
               // above 7Fh would give; hence the casts.
               return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
           });
}

// Alternative spellings are rows of their own with equal key and scan code. No name here is a
// single character, so find("a") gives nullptr.
constexpr KeyName kKeys[] = {
    {"Esc", TerminalKey::of(control::kEscape), scan::kEsc},
    {"Enter", TerminalKey::of(control::kEnter), scan::kEnter},
    {"Tab", TerminalKey::of(control::kTab), scan::kTab},
    {"Backspace", TerminalKey::of(control::kBackspace), scan::kBackspace},
    {"Space", TerminalKey::of(control::kSpace), scan::kSpace},
    {"Insert", TerminalKey::of(NamedKey::insert), scan::kInsert},
    {"Ins", TerminalKey::of(NamedKey::insert), scan::kInsert},
    {"Delete", TerminalKey::of(NamedKey::del), scan::kDelete},
    {"Del", TerminalKey::of(NamedKey::del), scan::kDelete},
    {"Home", TerminalKey::of(NamedKey::home), scan::kHome},
    {"End", TerminalKey::of(NamedKey::end), scan::kEnd},
    {"PgUp", TerminalKey::of(NamedKey::page_up), scan::kPageUp},
    {"PageUp", TerminalKey::of(NamedKey::page_up), scan::kPageUp},
    {"PgDn", TerminalKey::of(NamedKey::page_down), scan::kPageDown},
    {"PageDown", TerminalKey::of(NamedKey::page_down), scan::kPageDown},
    {"Up", TerminalKey::of(NamedKey::up), scan::kUp},
    {"Down", TerminalKey::of(NamedKey::down), scan::kDown},
    {"Left", TerminalKey::of(NamedKey::left), scan::kLeft},
    {"Right", TerminalKey::of(NamedKey::right), scan::kRight},
    {"F1", TerminalKey::of(NamedKey::f1), scan::kF1},
    {"F2", TerminalKey::of(NamedKey::f2), scan::kF2},
    {"F3", TerminalKey::of(NamedKey::f3), scan::kF3},
    {"F4", TerminalKey::of(NamedKey::f4), scan::kF4},
    {"F5", TerminalKey::of(NamedKey::f5), scan::kF5},
    {"F6", TerminalKey::of(NamedKey::f6), scan::kF6},
    {"F7", TerminalKey::of(NamedKey::f7), scan::kF7},
    {"F8", TerminalKey::of(NamedKey::f8), scan::kF8},
    {"F9", TerminalKey::of(NamedKey::f9), scan::kF9},
    {"F10", TerminalKey::of(NamedKey::f10), scan::kF10},
    {"F11", TerminalKey::of(NamedKey::f11), 0},
    {"F12", TerminalKey::of(NamedKey::f12), 0},
};

struct Prefix {
    std::string_view text;
    uint8_t modifier;
};

constexpr Prefix kPrefixes[] = {
    {"Ctrl-", modifier::kCtrl},
    {"Alt-", modifier::kAlt},
    {"Shift-", modifier::kShift},
};

} // namespace

const KeyName* find(std::string_view name) {
    for (const KeyName& k : kKeys)
        if (same_name(name, k.name)) return &k;
    return nullptr;
}

std::optional<uint8_t> take_prefix(std::string_view& name) {
    for (const Prefix& p : kPrefixes) {
        // The strict comparison leaves a bare "Ctrl-" alone, while "Ctrl--" gives kCtrl and leaves
        // "-".
        if (name.size() > p.text.size() && same_name(name.substr(0, p.text.size()), p.text)) {
            // Only the caller's view shrinks: "Alt-Del" becomes "Del".
            name.remove_prefix(p.text.size());
            return p.modifier;
        }
    }
    return std::nullopt;
}

} // namespace key_name_table
