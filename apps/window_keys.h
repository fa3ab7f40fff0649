// The keys of ZANT's window, written once: `zant --help` lists them from here, the fuzz target
// presses them, and a test holds the README's table and zant(1) to them.
#pragma once

#include <string_view>

namespace window_keys {

struct WindowKey {
    std::string_view name;   // as the user reads it
    std::string_view action; // what it does, one sentence without its full stop
    // The keys that the entry tells of, as key scripts name them, one space between two.
    std::string_view keys;
};

inline constexpr WindowKey kWindowKeys[] = {
    {"letters, digits, space", "search as you type (8 characters, the case folded)", "a 1 Space"},
    {"Up Down PgUp PgDn Home End", "move through the dictionary", "Up Down PgUp PgDn Home End"},
    {"Right", "scroll a long headword (Left and Right; any other key ends it)", "Right Left"},
    {"Tab",
     "the translation panel: Left, Right, Home and End scroll it, Ctrl-Left and Ctrl-Right by a "
     "word, Ctrl-Home and Ctrl-End back and on by a panel width, Ctrl-Enter types the whole "
     "translation, Tab goes back, Esc closes",
     "Tab Left Right Home End Ctrl-Left Ctrl-Right Ctrl-Home Ctrl-End Ctrl-Enter Esc"},
    {"Enter",
     "the screen pointer: move the cursor over the screen, Enter looks up the word there, Esc "
     "closes",
     "Enter Up Down Left Right Home End PgUp PgDn Esc"},
    {"Ctrl-Enter (Ctrl-J)", "types the headword into the program and closes", "Ctrl-Enter"},
    {"F6 (first key)", "appends the picked word to NOTES on drive C:", "F6"},
    {"Ctrl-L", "loads another dictionary by its DOS name on drive C: or D:", "Ctrl-L"},
    {"Ctrl-D", "removes ZANT from memory; the program goes on without it", "Ctrl-D"},
    {"Esc", "closes the window; the screen and the cursor come back exactly", "Esc"},
};

// Hands each of the entry's keys to `each`, in order.
template <class Each> constexpr void for_each_key(const WindowKey& entry, Each each) {
    for (std::string_view rest = entry.keys; !rest.empty();) {
        const auto end = rest.find(' ');
        each(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
}

} // namespace window_keys
